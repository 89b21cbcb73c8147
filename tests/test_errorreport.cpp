// An error no handler caught ends that handler only: it is shown and the program goes on.
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "data/gerekli.h"
#include "data/query.h"
#include "dbtest.h"

using namespace tavlora;
using tavlora::testing::DbTest;
using tavlora::testing::MessageRecorder;

namespace {

class ErrorReportTest : public DbTest {};

TEST_F(ErrorReportTest, FailedStatementInAHandlerIsShownAndTheRestOfTheHandlerSkipped) {
    MessageRecorder messages;
    QPushButton button;
    bool reachedEnd = false;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        Query& q = data_->UniSQL;
        q.Close();
        q.Clear();
        q.Add("SELECT * FROM NO_SUCH_TABLE");
        q.Open();
        reachedEnd = true;
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(messages.Messages()[0].text.contains("NO_SUCH_TABLE"))
        << messages.Messages()[0].text.toStdString();
    EXPECT_EQ(messages.Messages()[0].detail, "SELECT * FROM NO_SUCH_TABLE");
    EXPECT_FALSE(reachedEnd);

    // The program goes on: the next click runs again.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(messages.Messages().size(), 2);
}

TEST(MachineHelpers, AddressIsDottedAndNameIsNotEmpty) {
    EXPECT_FALSE(MakineAdi().isEmpty());
    EXPECT_TRUE(QRegularExpression("^\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$")
                    .match(MakineIpAdresi())
                    .hasMatch())
        << MakineIpAdresi().toStdString();
}

TEST(MachineHelpers, InternetProbeCanBeReplaced) {
    SetInternetProbe([] { return false; });
    EXPECT_FALSE(InternetVarMi());
    SetInternetProbe([] { return true; });
    EXPECT_TRUE(InternetVarMi());
    SetInternetProbe({});
}

}  // namespace
