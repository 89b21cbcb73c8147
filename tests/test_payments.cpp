// The payments window on a real database, driven like a user would.
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QThread>
#include <algorithm>
#include <thread>

#include "data/accountlock.h"
#include "data/frmdata.h"
#include "data/transaction.h"
#include "forms/carihesap.h"
#include "forms/uodemeislemleri.h"
#include "ledger_fixture.h"
#include "ui/dateedit.h"
#include "ui/skin.h"

using namespace tavlora;
using tavlora::testing::DbTest;
using tavlora::testing::LedgerTest;
using tavlora::testing::MessageRecorder;

namespace {

// Taken once when the test binary starts; every date below is relative to it.
const QDate kToday = QDate::currentDate();

class PaymentsTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        AddCompany(1, "Ada Ltd.");
        AddCompany(2, "Bora A.Ş.");
        AddCompany(3, "Pasif Firma", 0);
        AddCompany(4, "Komşunun Firması", 1, 2);
    }
    // Opens the window through LedgerTest; the unique_ptr destroys it at the end of each test.
    std::unique_ptr<FrmOdemeIslemleri> Open() { return LedgerTest::Open<FrmOdemeIslemleri>(); }

    // findText needs an exact match. A missing text fails the test and returns from the helper
    // without changing the combo.
    static void Choose(QComboBox* combo, const QString& text) {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
    }
    // Everything a save needs, for company 1 ("Ada Ltd.").
    void FillAll(FrmOdemeIslemleri& w, const QString& kind = "Nakit") {
        Choose(w.ComboFirma, "Ada Ltd. (1)");
        Choose(w.ComboIslemTuru, "Tahsilat Yap");
        w.DateOdemeTar->SetDate(kToday);
        Choose(w.ComboOdemeTuru, kind);
        w.E_Not->setText("not");
        w.E_Fiyat->setText("100,00");
    }
    // Counts every OS_ODEME row, whatever its account or state.
    int Payments() { return Scalar("SELECT COUNT(*) FROM OS_ODEME").toInt(); }
};

// Checks that the named widgets exist, then the five kinds in order, only the active companies,
// the two operations, and nothing selected. It also checks an empty payment date, a range of the
// last 90 days, hidden labels, grid and document panel, and a top group of height 146.
TEST_F(PaymentsTest, CreationLoadsKindsAndActiveCompaniesAndSelectsNothing) {
    auto w = Open();
    for (const char* name : {"GroupUst",
                             "ComboFirma",
                             "Lbl_BorcAlacak",
                             "ComboIslemTuru",
                             "DateOdemeTar",
                             "ComboOdemeTuru",
                             "E_Not",
                             "E_Fiyat",
                             "sLabel5",
                             "BtnKaydet",
                             "PanelEvrak",
                             "Ev_Seri",
                             "Ev_Banka",
                             "Ev_EvrakTarihi",
                             "Ev_OdemeTarihi",
                             "Ev_Not",
                             "sLabel2",
                             "DateBas",
                             "DateBit",
                             "BtnSorgula",
                             "Grid_Hareket",
                             "Lbl_HareketYok",
                             "E_FirmaID",
                             "BtnFirmaDetayGetir",
                             "BtnFirmaHareketGetir"})
        EXPECT_NE(w->findChild<QWidget*>(name), nullptr) << name;
    QStringList kinds;
    for (int i = 0; i < w->ComboOdemeTuru->count(); ++i) kinds << w->ComboOdemeTuru->itemText(i);
    EXPECT_EQ(kinds, (QStringList{"Nakit", "Havale / EFT", "Kredi Kartı", "Çek", "Senet"}));
    QStringList companies;
    for (int i = 0; i < w->ComboFirma->count(); ++i) companies << w->ComboFirma->itemText(i);
    // Sorted, so the check does not depend on the order the companies load in.
    companies.sort();
    EXPECT_EQ(companies, (QStringList{"Ada Ltd. (1)", "Bora A.Ş. (2)"}));
    QStringList ops;
    for (int i = 0; i < w->ComboIslemTuru->count(); ++i) ops << w->ComboIslemTuru->itemText(i);
    EXPECT_EQ(ops, (QStringList{"Tedarikçiye Öde", "Tahsilat Yap"}));
    for (QComboBox* c :
         std::initializer_list<QComboBox*>{w->ComboFirma, w->ComboIslemTuru, w->ComboOdemeTuru})
        EXPECT_EQ(c->currentText(), "") << c->objectName().toStdString();
    EXPECT_TRUE(w->DateOdemeTar->IsEmpty());
    EXPECT_EQ(w->DateBas->Date(), kToday.addDays(-90));
    EXPECT_EQ(w->DateBit->Date(), kToday);
    EXPECT_TRUE(w->E_FirmaID->text().isEmpty());
    EXPECT_FALSE(w->Lbl_BorcAlacak->isVisible());
    EXPECT_FALSE(w->Grid_Hareket()->isVisible());
    EXPECT_FALSE(w->PanelEvrak->isVisible());
    EXPECT_EQ(w->GroupUst->height(), 146);
    EXPECT_EQ(w->GroupUst->title(), "Ödeme Bilgisi");
    EXPECT_EQ(w->Lbl_HareketYok()->text(), "Ödeme Hareketi Bulunamadı.");

    // "Sorgula" before a company is chosen finds nothing.
    w->BtnSorgula->click();
    EXPECT_TRUE(w->Lbl_HareketYok()->isVisible());
    EXPECT_FALSE(w->Grid_Hareket()->isVisible());
}

// Each step adds one input and saves again. The first missing input decides the message and the
// focus, giving the order: operation, kind, date, company, amount. Nothing is stored and the
// counter stays 0.
TEST_F(PaymentsTest, SaveChecksInOrderWithTheirFocus) {
    auto w = Open();
    struct Step {
        std::function<void()> fill;  // what the user fills before pressing "Kaydet"
        const char* message;
        QWidget* focus;
    };
    const Step steps[] = {
        {[] {}, "Ne işlemi Yapmak İstiyorsunuz? İşlem Seçiniz!", w->ComboIslemTuru},
        {[&] { Choose(w->ComboIslemTuru, "Tedarikçiye Öde"); }, "Ödeme Türü Seçiniz!",
         w->ComboOdemeTuru},
        {[&] { Choose(w->ComboOdemeTuru, "Nakit"); }, "Ödeme Tarihi Giriniz!", w->DateOdemeTar},
        // A partly typed date is no date.
        {[&] { w->DateOdemeTar->setText("12.05.    "); }, "Ödeme Tarihi Giriniz!", w->DateOdemeTar},
        {[&] { w->DateOdemeTar->setText("31.02.2025"); }, "Ödeme Tarihi Giriniz!", w->DateOdemeTar},
        {[&] { w->DateOdemeTar->SetDate(kToday); }, "Firma Seçiniz!", w->ComboFirma},
        {[&] { Choose(w->ComboFirma, "Ada Ltd. (1)"); }, "Ödeme Fiyatı Giriniz!", w->E_Fiyat},
        {[&] { w->E_Fiyat->setText("0,00"); }, "Ödeme Fiyatı Giriniz!", w->E_Fiyat},
    };
    for (const Step& s : steps) {
        s.fill();
        // Focus is moved elsewhere first, so the focus check proves the refused save moved it.
        w->E_Not->setFocus();
        w->BtnKaydetClick();
        EXPECT_EQ(w->LblUyari->text(), QString::fromUtf8(s.message));
        EXPECT_EQ(Skin::Section(w->LblUyari), "SLIDER_OFF");
        EXPECT_EQ(QApplication::focusWidget(), s.focus) << s.message;
    }
    EXPECT_EQ(Payments(), 0);
    EXPECT_EQ(Counter(), 0);
}

// Any non-cash kind shows the document panel and grows the group from 146 to 225. With no document
// field filled, a question is asked: No stores nothing, Yes stores flag 0. Any single document
// field gives flag 1. Cash stores 0, even with text left in a field typed under cheque.
TEST_F(PaymentsTest, DocumentPanelAndDocumentFlag) {
    struct Case {
        const char* label;
        const char* kind;
        std::function<void(FrmOdemeIslemleri&)> fill;
        bool asked;
        QMessageBox::StandardButton answer;
        int stored;  // -1: nothing stored
    };
    const Case cases[] = {
        {"cheque, nothing filled, No", "Çek", [](FrmOdemeIslemleri&) {}, true, QMessageBox::No, -1},
        {"cheque, nothing filled, Yes", "Çek", [](FrmOdemeIslemleri&) {}, true, QMessageBox::Yes,
         0},
        {"note, bank only", "Senet", [](FrmOdemeIslemleri& w) { w.Ev_Banka->setText("Ziraat"); },
         false, QMessageBox::Yes, 1},
        {"cheque, serial only", "Çek", [](FrmOdemeIslemleri& w) { w.Ev_Seri->setText("A1"); },
         false, QMessageBox::Yes, 1},
        {"cheque, document note only", "Çek",
         [](FrmOdemeIslemleri& w) { w.Ev_Not->setText("Ali Bey"); }, false, QMessageBox::Yes, 1},
        {"cheque, due date only", "Çek",
         [](FrmOdemeIslemleri& w) { w.Ev_OdemeTarihi->SetDate(kToday); }, false, QMessageBox::Yes,
         1},
        {"cheque, document date only", "Çek",
         [](FrmOdemeIslemleri& w) { w.Ev_EvrakTarihi->SetDate(kToday); }, false, QMessageBox::Yes,
         1},
        {"cash after typing under cheque", "Nakit",
         [](FrmOdemeIslemleri& w) {
             Choose(w.ComboOdemeTuru, "Çek");
             w.Ev_Banka->setText("Ziraat");
             Choose(w.ComboOdemeTuru, "Nakit");
         },
         false, QMessageBox::Yes, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The table is emptied and a new window opened for each case, so Payments() sees only this
        // case's row.
        Exec("DELETE FROM OS_ODEME");
        auto w = Open();
        FillAll(*w, QString::fromUtf8(c.kind));
        c.fill(*w);
        const bool document = QString::fromUtf8(c.kind) != "Nakit";
        EXPECT_EQ(w->PanelEvrak->isVisible(), document);
        EXPECT_EQ(w->GroupUst->height(), document ? 225 : 146);
        MessageRecorder messages;
        // The recorder answers the question with the case's button instead of waiting for a click.
        messages.Answer(c.answer);
        w->BtnKaydetClick();
        ASSERT_EQ(messages.Messages().size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(messages.Messages()[0].title, "Evrak Bilgisi Boş!!!");
            EXPECT_EQ(messages.Messages()[0].text,
                      "Ödeme Yönetimi Olarak Evrak Seçtiniz ve herhangi bir evrak bilgisi "
                      "girmediniz. Bu Şekilde Kaydetmek İstiyor musunuz?");
            EXPECT_EQ(messages.Messages()[0].icon, QMessageBox::Question);
        }
        if (c.stored < 0) {
            EXPECT_EQ(Payments(), 0);
            EXPECT_EQ(w->LblUyari->text(), "");
            EXPECT_EQ(w->E_Fiyat->text(), "100,00") << "No leaves the fields as they were";
            EXPECT_EQ(w->E_Not->text(), "not");
        } else {
            EXPECT_EQ(Payments(), 1);
            EXPECT_EQ(Scalar("SELECT T_EVRAKDOLUMU FROM OS_ODEME").toInt(), c.stored);
            EXPECT_EQ(w->LblUyari->text(), "Ödeme Sisteme Kaydedildi.");
        }
    }
}

// With the counter at 41, the save takes id 42 and writes 42 back. The old row of 10 is outside
// the 90-day list but still makes the balance a debt of 10.
TEST_F(PaymentsTest, SavedRowCounterAndWhatStaysAfterTheSave) {
    SetCounter(41);
    AddPayment(5, 1, 1, kToday.addDays(-200), 10);  // old, outside the range
    auto w = Open();
    Choose(w->ComboFirma, "Ada Ltd. (1)");
    EXPECT_EQ(w->Lbl_BorcAlacak->text(), "Borcunuz : 10,00 ₺");
    EXPECT_TRUE(w->Lbl_HareketYok()->isVisible());
    Choose(w->ComboIslemTuru, "Tedarikçiye Öde");
    w->DateOdemeTar->SetDate(kToday.addDays(-1));
    Choose(w->ComboOdemeTuru, "Havale / EFT");
    // Quote, backslash and percent must come back from the database unchanged.
    w->E_Not->setText("O'Brien \\ 50%");
    w->E_Fiyat->setFocus();
    // Typing "1234,5" is formatted into "1.234,50", with a dot grouping the thousands.
    QTest::keyClicks(w->E_Fiyat, "1234,5");
    EXPECT_EQ(w->E_Fiyat->text(), "1.234,50");
    w->BtnKaydet->click();

    EXPECT_EQ(w->LblUyari->text(), "Ödeme Sisteme Kaydedildi.");
    EXPECT_EQ(Skin::Section(w->LblUyari), "SLIDER_ON");
    EXPECT_EQ(Counter(), 42);
    QSqlQuery row(QSqlDatabase::database(DbTest::AdminConnection()));
    ASSERT_TRUE(
        row.exec("SELECT T_HESAPID, T_FIRMAID, T_TUR, T_ODEMETAR, T_ODEMETURU, T_ODEMETUTAR, "
                 "T_EVRAKDOLUMU, T_NOT, T_AKTIF, T_CREATEUSER FROM OS_ODEME WHERE T_ODEMEID = 42"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toInt(), 1);
    EXPECT_EQ(row.value(1).toInt(), 1);
    // The chosen operation is stored as 0 and Havale / EFT as 2; the amount is stored as 1234.5,
    // not the formatted text.
    EXPECT_EQ(row.value(2).toInt(), 0);
    EXPECT_EQ(row.value(3).toDate(), kToday.addDays(-1));
    EXPECT_EQ(row.value(4).toInt(), 2);
    EXPECT_DOUBLE_EQ(row.value(5).toDouble(), 1234.5);
    EXPECT_EQ(row.value(6).toInt(), 0);
    EXPECT_EQ(row.value(7).toString(), "O'Brien \\ 50%");
    EXPECT_EQ(row.value(8).toInt(), 1);
    EXPECT_EQ(row.value(9).toInt(), 7);

    // The company, operation, kind and date stay; amount and note are emptied.
    EXPECT_EQ(w->ComboFirma->currentText(), "Ada Ltd. (1)");
    EXPECT_EQ(w->ComboIslemTuru->currentText(), "Tedarikçiye Öde");
    EXPECT_EQ(w->ComboOdemeTuru->currentText(), "Havale / EFT");
    EXPECT_EQ(w->DateOdemeTar->Date(), kToday.addDays(-1));
    EXPECT_EQ(w->E_Fiyat->text(), "");
    EXPECT_EQ(w->E_Not->text(), "");
    // Paying the supplier 1.234,50 turns a debt of 10 into 1.224,50 owed to us.
    EXPECT_EQ(w->Lbl_BorcAlacak->text(), "Alacağınız : 1.224,50 ₺");
    EXPECT_EQ(Column(w->Grid_Hareket(), "Tutar"), QStringList{"1.234,50 ₺"});
    EXPECT_EQ(Column(w->Grid_Hareket(), "Ödeme Şekli"), QStringList{"Havale / EFT"});
    EXPECT_EQ(Column(w->Grid_Hareket(), "Durum"), QStringList{"Tedarikçiye Öde"});

    // An invoice saved by the invoice path takes 43 from the same counter.
    InTransaction(FrmData::kConnectionName, [&] {
        LockAccountRow(1);
        const int id = Scalar("SELECT T_HARDID + 1 FROM OS_HESAP WHERE T_HESAPID = 1").toInt();
        AddInvoice(id, 1, 1, kToday, 500);
        AdvanceMovementCounter(1, id);
    });
    EXPECT_EQ(Scalar("SELECT T_FATURAID FROM OS_FATURA").toInt(), 43);
    EXPECT_EQ(Counter(), 43);

    // A payment dated outside the range is stored and counts, but is not listed.
    w->DateOdemeTar->SetDate(kToday.addDays(-100));
    w->E_Fiyat->setText("5,00");
    w->BtnKaydetClick();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OS_ODEME WHERE T_ODEMEID = 44").toInt(), 1);
    EXPECT_EQ(w->Lbl_BorcAlacak->text(), "Alacağınız : 1.729,50 ₺");
    EXPECT_EQ(Column(w->Grid_Hareket(), "Tutar"), QStringList{"1.234,50 ₺"});
}

// The hook throws after the insert. The whole save rolls back: no payment row, the counter still
// 41, and the typed fields kept. A second save then takes 42.
TEST_F(PaymentsTest, AFailureAfterTheInsertLeavesNoPaymentAndTheCounter) {
    SetCounter(41);
    auto w = Open();
    FillAll(*w);
    FrmOdemeIslemleri::SetAfterInsertHook(
        [] { throw DbError("Bağlantı koptu", "UPDATE OS_HESAP", 2013); });
    EXPECT_THROW(w->BtnKaydetClick(), DbError);
    // The hook is cleared at once, so it neither fires on the retry nor leaks into later tests.
    FrmOdemeIslemleri::SetAfterInsertHook({});
    EXPECT_EQ(Payments(), 0);
    EXPECT_EQ(Counter(), 41);
    EXPECT_NE(w->LblUyari->text(), "Ödeme Sisteme Kaydedildi.");
    EXPECT_EQ(w->E_Fiyat->text(), "100,00") << "the typed payment is still there to save again";

    w->BtnKaydetClick();
    EXPECT_EQ(Scalar("SELECT T_ODEMEID FROM OS_ODEME").toInt(), 42);
    EXPECT_EQ(Counter(), 42);
}

// Another client's save of the same account, on a connection of its own: the
// statements every numbered save runs under the account's lock.
void OtherClientSaves(const QString& socket, const QString& database, bool invoice, int* id,
                      QString* error) {
    // Opens its own QMYSQL connection as root through the Unix socket. In one transaction it locks
    // the account row FOR UPDATE, reads T_HARDID + 1, inserts a row with that id, writes the
    // counter and commits. Any failure puts its text into *error; a failed read leaves *id at 0.
    const QString name = QStringLiteral("other-client");
    {
        // A connection name of its own, so this thread never shares the form's connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(QStringLiteral("localhost"));
        db.setUserName(QStringLiteral("root"));
        db.setDatabaseName(database);
        db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket);
        if (!db.open()) {
            *error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            const bool ok =
                db.transaction() &&
                q.exec("SELECT T_HESAPID FROM OS_HESAP WHERE T_HESAPID = 1 FOR UPDATE") &&
                q.exec("SELECT T_HARDID + 1 FROM OS_HESAP WHERE T_HESAPID = 1") && q.next();
            *id = ok ? q.value(0).toInt() : 0;
            const QString insert =
                invoice ? QStringLiteral(
                              "INSERT INTO OS_FATURA (T_HESAPID, T_FATURAID, T_TUR, T_FATURANO, "
                              "T_FATURATAR, T_FIRMAID, T_FATURATUTAR) VALUES (1, %1, 1, 'X', "
                              "CURDATE(), 2, 3)")
                              .arg(*id)
                        : QStringLiteral(
                              "INSERT INTO OS_ODEME (T_HESAPID, T_ODEMEID, T_FIRMAID, T_TUR, "
                              "T_ODEMETAR, T_ODEMETUTAR) VALUES (1, %1, 2, 1, CURDATE(), 3)")
                              .arg(*id);
            if (!ok || !q.exec(insert) ||
                !q.exec(QStringLiteral("UPDATE OS_HESAP SET T_HARDID = %1 WHERE T_HESAPID = 1")
                            .arg(*id)) ||
                !db.commit())
                *error = q.lastError().text();
        }
    }
    // Runs only after the inner scope has destroyed db, since removing a connection still held by
    // a QSqlDatabase copy leaves it in use.
    QSqlDatabase::removeDatabase(name);
}

// The hook runs after our insert, before our counter write. It starts the other client and waits
// until it blocks on our lock. Round one: we take 42, the other 43. Round two: we take 44, the
// other 45. That gives a counter of 45 and four rows with four distinct ids.
TEST_F(PaymentsTest, ClientsSavingAtTheSameMomentGetDistinctIdsAndTheCounterFollows) {
    SetCounter(41);
    for (bool invoice : {false, true}) {
        SCOPED_TRACE(invoice ? "an invoice" : "a payment");
        auto w = Open();
        FillAll(*w);
        int otherId = 0;
        QString otherError;
        std::thread other;
        // While our payment is inserted and the counter not yet written back,
        // another client saves on the same account.
        FrmOdemeIslemleri::SetAfterInsertHook([&] {
            other = std::thread(OtherClientSaves, tavlora::testing::TestSocket(),
                                DbTest::DatabaseName(), invoice, &otherId, &otherError);
            // It must queue behind our lock rather than read the old counter.
            QElapsedTimer waited;
            waited.start();
            // Polls the InnoDB transaction list for a lock wait. The 20-second limit ends the wait
            // if none ever appears, and the id checks below then still judge the outcome.
            while (Scalar("SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_state = "
                          "'LOCK WAIT'")
                           .toInt() == 0 &&
                   waited.elapsed() < 20000)
                QThread::yieldCurrentThread();
        });
        w->BtnKaydetClick();
        FrmOdemeIslemleri::SetAfterInsertHook({});
        ASSERT_TRUE(other.joinable());
        other.join();
        EXPECT_EQ(otherError, "");
        // MAX over company 1 only, since the other client always writes company 2.
        const int ours = Scalar("SELECT MAX(T_ODEMEID) FROM OS_ODEME WHERE T_FIRMAID = 1").toInt();
        EXPECT_NE(ours, otherId);
        EXPECT_EQ(otherId, ours + 1);
        EXPECT_EQ(Counter(), std::max(ours, otherId));
    }
    EXPECT_EQ(Counter(), 45);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM (SELECT T_ODEMEID I FROM OS_ODEME UNION ALL SELECT "
                     "T_FATURAID FROM OS_FATURA) X")
                  .toInt(),
              4);
    EXPECT_EQ(Scalar("SELECT COUNT(DISTINCT I) FROM (SELECT T_ODEMEID I FROM OS_ODEME UNION ALL "
                     "SELECT T_FATURAID FROM OS_FATURA) X")
                  .toInt(),
              4);
}

// A balance, the label text expected for it and the skin section expected for it.
struct BalanceCase {
    double kalan;
    const char* text;
    const char* look;
};

TEST(BalanceLabel, WordsLooksAndAmountsThatRoundToZero) {
    const BalanceCase cases[] = {
        {-1234.5, "Borcunuz : 1.234,50 ₺", "SLIDER_OFF"},
        {1234.5, "Alacağınız : 1.234,50 ₺", "SLIDER_ON"},
        {0, "Alacak Verecek Yok", ""},
        {-25659.55, "Borcunuz : 25.659,55 ₺", "SLIDER_OFF"},
        {0.004, "Alacağınız : 0,00 ₺", "SLIDER_ON"},
        {-0.004, "Borcunuz : 0,00 ₺", "SLIDER_OFF"},
        {-1234567.891, "Borcunuz : 1.234.567,89 ₺", "SLIDER_OFF"},
    };
    QLabel label;
    for (const BalanceCase& c : cases) {
        BakiyeEtiketiYaz(&label, c.kalan);
        EXPECT_EQ(label.text(), QString::fromUtf8(c.text)) << c.kalan;
        EXPECT_EQ(Skin::Section(&label), QString::fromUtf8(c.look)) << c.kalan;
        EXPECT_FALSE(label.isHidden());
    }
}

// The id comes from the last parenthesised number, so "(2)" earlier in the name is ignored. A
// non-numeric, absent or empty item gives no value.
TEST(BalanceLabel, CompanyIdIsReadFromTheEndOfTheItem) {
    EXPECT_EQ(FirmaIdAyikla("Ada (1)"), 1);
    EXPECT_EQ(FirmaIdAyikla("Şube (2) Ltd. (15)"), 15);
    EXPECT_FALSE(FirmaIdAyikla("Ada").has_value());
    EXPECT_FALSE(FirmaIdAyikla("Ada (x)").has_value());
    EXPECT_FALSE(FirmaIdAyikla("").has_value());
}

// Names with parentheses, one mimicking another company's item, must still resolve by the trailing
// id. Company 1's purchase gives a debt, company 2's sale is owed to us, company 5's sale of 100
// collected in full gives no balance, and company 6 shows its sale.
TEST_F(PaymentsTest, BalanceLabelFollowsTheViewForTheChosenCompany) {
    AddCompany(5, "O'Brien (İzmir)");
    AddCompany(6, "Ada Ltd. (1)");               // a name that reads like another company's item
    AddInvoice(10, 1, 0, kToday, 1234.5);        // purchase: we owe
    AddInvoice(11, 2, 1, kToday, 1234.5);        // sale: owed to us
    AddInvoice(12, 5, 1, kToday, 100);           // sale 100 ...
    AddPayment(13, 5, 1, kToday, 100);           // ... collected
    AddInvoice(14, 6, 1, kToday, 25659.55);      // sale
    AddInvoice(15, 1, 1, kToday, 9, "", "", 0);  // passive rows do not count
    AddPayment(16, 1, 0, kToday, 9, "", 1, 0, 1);
    auto w = Open();
    struct Case {
        const char* item;
        const char* text;
        const char* look;
        const char* id;
    };
    const Case cases[] = {
        {"Ada Ltd. (1)", "Borcunuz : 1.234,50 ₺", "SLIDER_OFF", "1"},
        {"Bora A.Ş. (2)", "Alacağınız : 1.234,50 ₺", "SLIDER_ON", "2"},
        {"O'Brien (İzmir) (5)", "Alacak Verecek Yok", "", "5"},
        {"Ada Ltd. (1) (6)", "Alacağınız : 25.659,55 ₺", "SLIDER_ON", "6"},
    };
    for (const Case& c : cases) {
        Choose(w->ComboFirma, QString::fromUtf8(c.item));
        EXPECT_EQ(w->Lbl_BorcAlacak->text(), QString::fromUtf8(c.text)) << c.item;
        EXPECT_EQ(Skin::Section(w->Lbl_BorcAlacak), QString::fromUtf8(c.look)) << c.item;
        EXPECT_TRUE(w->Lbl_BorcAlacak->isVisible());
        EXPECT_EQ(w->E_FirmaID->text(), QString::fromUtf8(c.id)) << c.item;
    }
}

// Both range ends are included, newest first. Rows before or after the range, the passive row,
// company 2's row and the other account's row are all left out, which leaves four.
TEST_F(PaymentsTest, ListRangeEndsOrderColumnsAndRejectedRangeDates) {
    const QDate bas(2025, 1, 1), bit(2025, 3, 31);
    AddPayment(20, 1, 1, bas, 1, "start");
    AddPayment(21, 1, 0, bit, 2, "end");
    AddPayment(22, 1, 1, bas.addDays(-1), 3, "before");
    AddPayment(23, 1, 1, bit.addDays(1), 4, "after");
    AddPayment(24, 1, 0, QDate(2025, 2, 1), 5, "same day, saved first");
    AddPayment(25, 1, 1, QDate(2025, 2, 1), 6, "same day, saved later", 99);
    AddPayment(26, 1, 1, QDate(2025, 2, 1), 7, "passive", 1, 0);
    AddPayment(27, 2, 1, QDate(2025, 2, 1), 8, "other company");
    AddPayment(28, 1, 1, QDate(2025, 2, 1), 9, "other account", 1, 1, 2);
    auto w = Open();
    w->DateBas->SetDate(bas);
    w->DateBit->SetDate(bit);
    Choose(w->ComboFirma, "Ada Ltd. (1)");
    QTableView* grid = w->Grid_Hareket();
    EXPECT_TRUE(grid->isVisible());
    EXPECT_FALSE(w->Lbl_HareketYok()->isVisible());
    EXPECT_EQ(Column(grid, "Not"),
              (QStringList{"end", "same day, saved later", "same day, saved first", "start"}));
    EXPECT_EQ(Column(grid, "Ödeme Tarihi"),
              (QStringList{"31.03.2025", "01.02.2025", "01.02.2025", "01.01.2025"}));
    EXPECT_EQ(Column(grid, "Ödeme Şekli"), (QStringList{"Nakit", "", "Nakit", "Nakit"}))
        << "a kind with no code row shows empty";
    EXPECT_EQ(Titles(grid), (QStringList{"Ödeme Tarihi", "Durum", "Tutar", "Ödeme Şekli", "Not"}));
    // The spare width beyond 1002 is split in five and added to each column's own amount, floored
    // at 0. For example, a grid 1102 wide gives extra 20 and widths 120, 150, 140, 180, 470.
    const int extra = (grid->width() - 1002) / 5;
    const int adds[] = {100, 130, 120, 160, 450};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(grid->columnWidth(c), qMax(0, extra + adds[c])) << c;
    const auto* m = grid->model();
    auto align = [&](int column) {
        return m->index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
               Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(align(0), Qt::AlignHCenter);
    EXPECT_EQ(align(1), Qt::AlignLeft);
    EXPECT_EQ(align(2), Qt::AlignRight);
    EXPECT_EQ(align(3), Qt::AlignHCenter);

    // A range date that is not a whole date is refused; the list stays.
    w->DateBas->setText("01.13.2025");
    w->BtnSorgulaClick();
    EXPECT_EQ(w->LblUyari->text(), "Geçerli Bir Tarih Giriniz!");
    EXPECT_EQ(QApplication::focusWidget(), w->DateBas);
    EXPECT_EQ(Column(grid, "Not").size(), 4);

    // A start after the end lists nothing.
    w->DateBas->SetDate(bit);
    w->DateBit->SetDate(bas);
    w->BtnSorgulaClick();
    EXPECT_TRUE(w->Lbl_HareketYok()->isVisible());
    EXPECT_FALSE(grid->isVisible());
}

// The type 0 row listed first is painted (196,255,178) and the type 1 row (255,180,170).
TEST_F(PaymentsTest, RowColoursStayWhenSelected) {
    AddPayment(30, 1, 1, kToday, 1, "collection");
    AddPayment(31, 1, 0, kToday, 2, "payment");
    auto w = Open();
    Choose(w->ComboFirma, "Ada Ltd. (1)");
    QTableView* grid = w->Grid_Hareket();
    ASSERT_EQ(Column(grid, "Not"), (QStringList{"payment", "collection"}));
    EXPECT_EQ(PaintedRow(grid, 0), QColor(196, 255, 178));
    EXPECT_EQ(PaintedRow(grid, 1), QColor(255, 180, 170));
}

// After a query, the vertical scroll bar is forced on from 7 rows; after FormResize, only from 11.
// The horizontal bar always stays off.
TEST_F(PaymentsTest, ScrollBarFromSevenRowsAfterAQueryAndElevenAfterAResize) {
    struct Case {
        int rows;
        bool afterQuery;
        bool afterResize;
    };
    const Case cases[] = {{6, false, false}, {7, true, false}, {10, true, false}, {11, true, true}};
    auto w = Open();
    Choose(w->ComboFirma, "Ada Ltd. (1)");
    for (const Case& c : cases) {
        Exec("DELETE FROM OS_ODEME");
        // Row types alternate through i % 2, so both operations appear.
        for (int i = 1; i <= c.rows; ++i) AddPayment(100 + i, 1, i % 2, kToday, i);
        w->BtnSorgulaClick();
        EXPECT_EQ(w->Grid_Hareket()->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn,
                  c.afterQuery)
            << c.rows;
        w->FormResize();
        EXPECT_EQ(w->Grid_Hareket()->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn,
                  c.afterResize)
            << c.rows;
        EXPECT_EQ(w->Grid_Hareket()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
}

// Return walks the focus from company to amount in the listed order, and Return in the amount
// saves. In the range, Return in the start moves to the end, and Return in the end runs the query.
TEST_F(PaymentsTest, EnterWalksTheEntryFieldsAndSavesFromTheAmount) {
    auto w = Open();
    w->activateWindow();
    Choose(w->ComboFirma, "Ada Ltd. (1)");
    Choose(w->ComboIslemTuru, "Tahsilat Yap");
    Choose(w->ComboOdemeTuru, "Nakit");
    w->DateOdemeTar->SetDate(kToday);
    w->ComboFirma->setFocus();
    for (const char* next :
         {"ComboIslemTuru", "DateOdemeTar", "ComboOdemeTuru", "E_Not", "E_Fiyat"}) {
        // The key goes to whichever widget holds the focus, so each step depends on the previous
        // Return having moved it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget()->objectName(), next);
    }
    QTest::keyClicks(w->E_Fiyat, "250");
    QTest::keyClick(w->E_Fiyat, Qt::Key_Return);
    EXPECT_EQ(w->LblUyari->text(), "Ödeme Sisteme Kaydedildi.");
    EXPECT_DOUBLE_EQ(Scalar("SELECT T_ODEMETUTAR FROM OS_ODEME").toDouble(), 250);
    // Delete empties the amount.
    w->E_Fiyat->setText("12,00");
    QTest::keyClick(w->E_Fiyat, Qt::Key_Delete);
    EXPECT_EQ(w->E_Fiyat->text(), "");

    // Enter in the range: start to end, then the list.
    AddPayment(90, 1, 1, kToday.addDays(-200), 1, "old");
    w->DateBas->setFocus();
    QTest::keyClick(w->DateBas, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->DateBit);
    // Start moved 300 days back, so the old row at -200 falls inside: the two rows are it and the
    // payment of 250.
    w->DateBas->SetDate(kToday.addDays(-300));
    QTest::keyClick(w->DateBit, Qt::Key_Return);
    EXPECT_EQ(Column(w->Grid_Hareket(), "Not").size(), 2);
}

TEST_F(PaymentsTest, TypingPartOfANameAndEnterPicksTheCompany) {
    auto w = Open();
    w->activateWindow();
    w->ComboFirma->setFocus();
    // The lowercase "bor" is enough for Return to settle on company 2 and fill its id and balance.
    QTest::keyClicks(w->ComboFirma, "bor");
    QTest::keyClick(w->ComboFirma, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->ComboIslemTuru);
    EXPECT_EQ(w->ComboFirma->currentText(), "Bora A.Ş. (2)");
    EXPECT_EQ(w->E_FirmaID->text(), "2");
    EXPECT_TRUE(w->Lbl_BorcAlacak->isVisible());
}

TEST_F(PaymentsTest, NoteIsCappedAtItsColumn) {
    auto w = Open();
    // The note field refuses typing beyond 500 characters.
    EXPECT_EQ(w->E_Not->maxLength(), 500);
}

}  // namespace
