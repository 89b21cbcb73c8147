#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>
#include <memory>

#include "data/frmdata.h"
#include "data/query.h"
#include "ui/dialogs.h"

namespace tavlora::testing {

// Socket of the test run's server (set by ctest).
QString TestSocket();

// tavlora-admin run in-process against the run's server and one database.
struct AdminResult {
    int code;
    QString out;
    QString err;
};
// tavlora-admin with exactly these arguments.
AdminResult RunAdminCommand(QStringList args);
AdminResult RunAdminOn(const QString& database, QStringList args);

// Each test program gets a database of its own on the run's server; each test
// starts from the installed schema with the starting data and nothing else.
// FrmData (the program's connection) points at it as the client user.
class DbTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static const QString& DatabaseName();
    static const QString& AdminConnection();

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a statement as the administrator on the test database (arranging data).
    void Exec(const QString& sql, const QVariantList& values = {});
    // First column of the first row, as the administrator (checking data).
    QVariant Scalar(const QString& sql, const QVariantList& values = {});

    std::unique_ptr<FrmData> data_;
};

// Records every message box and answers questions from a queue (Yes by default).
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    void Answer(QMessageBox::StandardButton button) { answers_.append(button); }
    const QList<MessageRequest>& Messages() const { return messages_; }
    void Clear() { messages_.clear(); }

private:
    QList<MessageRequest> messages_;
    QList<QMessageBox::StandardButton> answers_;
    MessageHandler previous_;
};

}  // namespace tavlora::testing
