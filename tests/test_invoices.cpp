// The invoice entry window on a real database: pending lines shared by the
// users of an account, and the save that turns one user's lines into an invoice.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include "data/oturum.h"
#include "dbtest.h"
#include "forms/ualissatisislemleri.h"
#include "forms/ualissatisislemleri_sql.h"
#include "ui/dateedit.h"
#include "ui/picklist.h"
#include "ui/skin.h"

using namespace tavlora;
using tavlora::testing::DbTest;
using tavlora::testing::MessageRecorder;

namespace {

// These are the exact item texts that Pick matches with case-sensitive equality. A save of kAlis
// gives T_TUR 0.
const QString kAlis = QString::fromUtf8("Fatura Girişi (Ürün Alış)");
const QString kSatis = QString::fromUtf8("Fatura Çıkışı (Ürün Satışı)");

class InvoicesTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Account 2 holds rows that must never show up in, or be changed by, account 1's window.
        Exec("INSERT INTO OS_HESAP (T_HESAPID, T_HESAP_ADI) VALUES (1, 'Hesap'), (2, 'Komşu')");
        // The inactive company and account 2's company must both be left out of ComboFirma, which
        // leaves 2 items.
        Exec(
            "INSERT INTO OS_FIRMA (T_HESAPID, T_FIRMAID, T_FIRMA_ADI, T_AKTIF) VALUES "
            "(1, 1, 'Ada Ltd.', 1), (1, 2, 'Bora A.Ş.', 1), (1, 3, 'Pasif Firma', 0), "
            "(2, 1, 'Komşu Firma', 1)");
        // Kalem: Adet, 20 %; Defter: Kg, 10 %; Silgi: no unit, a rate with no VAT item.
        Exec(
            "INSERT INTO OS_URUN (T_HESAPID, T_URUNID, T_URUN_ADI, T_BIRIMI, T_KDVORAN, T_AKTIF) "
            "VALUES (1, 1, 'Kalem', 1, '20', 1), (1, 2, 'Defter', 2, '10', 1), "
            "(1, 3, 'Silgi', 0, '18', 1), (1, 4, 'Eski Ürün', 1, '20', 0)");
        // User 7 is the window's own user, and the tests use user 8 as the other user of the same
        // account.
        Oturum = TOturum{};
        Oturum.HesapID = 1;
        Oturum.KullaniciID = 7;
        Oturum.UyariSuresi = 5;
        Oturum.AktifForm = "FrmAlisSatisIslemleri";
    }
    void TearDown() override {
        // The hooks are cleared even when a test fails partway, so a hook left set cannot fire in
        // the next test.
        FrmAlisSatisIslemleri::SetBeforeLineInsertHook({});
        SetAfterHeaderHook({});
        DbTest::TearDown();
    }
    // Showing and activating the window and then processing events lets the open-time work finish
    // before the test reads anything, such as the deletion of this user's leftover lines.
    std::unique_ptr<FrmAlisSatisIslemleri> Open() {
        auto w = std::make_unique<FrmAlisSatisIslemleri>();
        w->show();
        QApplication::setActiveWindow(w.get());
        QCoreApplication::processEvents();
        return w;
    }
    // Another user's (or an earlier) pending line.
    void AddPending(int user, int sira, int urun, double total, int account = 1) {
        Exec(
            "INSERT INTO OS_FATURADETAY (T_HESAPID, T_FATURAID, T_SIRA, T_URUNID, T_MIKTAR, "
            "T_TOPLAM_TUTAR, T_AKTIF, T_CREATEUSER) VALUES (?, 0, ?, ?, 1, ?, 2, ?)",
            {account, sira, urun, total, user});
    }
    // The date and the company are fixed. manual, kind and active are written to
    // T_FATURANO_MANUELMI, T_TUR and T_AKTIF.
    void AddInvoice(int id, const QString& number, int manual, int kind = 1, int active = 1) {
        Exec(
            "INSERT INTO OS_FATURA (T_HESAPID, T_TUR, T_FATURAID, T_FATURANO, T_FATURATAR, "
            "T_FIRMAID, T_FATURANO_MANUELMI, T_AKTIF) VALUES (1, ?, ?, ?, '2025-01-01', 1, ?, ?)",
            {kind, id, number, manual, active});
    }
    static void Pick(QComboBox* combo, const QString& text) {
        // The match is exact and case-sensitive, so "Kalem" would not match "KALEM".
        const int row = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_GE(row, 0) << text.toStdString();
        combo->setCurrentIndex(row);
    }
    void AddLine(FrmAlisSatisIslemleri& w, const QString& product, const QString& quantity,
                 const QString& price) {
        // The product is picked first because picking one empties the quantity and price fields.
        // Any other order would wipe the values set just before.
        Pick(w.ComboUrun, product);
        w.E_Miktar->setText(quantity);
        w.E_BirimFiyat->setText(price);
        w.BtnEkleClick();
    }
    // A header ready to save: kind, date and company.
    void FillHeader(FrmAlisSatisIslemleri& w, const QString& kind = kSatis) {
        Pick(w.ComboIslemTuru, kind);
        w.DateFaturaTarihi->setText("15.03.2025");
        Pick(w.ComboFirma, "Ada Ltd. (1)");
    }
    QStringList Products(FrmAlisSatisIslemleri& w) {
        QStringList names;
        auto* model = w.Grid_FaturaDetay->model();
        // Column 0 of the grid holds the product name.
        for (int r = 0; r < model->rowCount(); ++r) names << model->index(r, 0).data().toString();
        return names;
    }
    int Count(const QString& sql) { return Scalar(sql).toInt(); }
    QString Warning(FrmAlisSatisIslemleri& w) { return w.LblUyari->text(); }
};

TEST_F(InvoicesTest, OpeningFillsTheListsDiscardsOwnLeftoversAndListsOthers) {
    AddPending(7, 1, 1, 10);     // this user's unsaved line of an earlier session
    AddPending(8, 2, 2, 24);     // another user's line
    AddPending(7, 1, 1, 99, 2);  // this user's line in another account
    auto w = Open();
    // Only user 8's line is left in account 1: user 7's leftover was deleted when the window
    // opened, and account 2's line was not touched.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_FATURADETAY WHERE T_HESAPID = 1"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_FATURADETAY WHERE T_HESAPID = 2"), 1);
    EXPECT_EQ(Products(*w), QStringList{"Defter"});
    EXPECT_TRUE(w->Grid_FaturaDetay->isVisible());
    EXPECT_FALSE(w->Lbl_UrunYok->isVisible());
    EXPECT_EQ(w->ComboFirma->count(), 2) << "active companies of the account only";
    EXPECT_EQ(w->ComboFirma->itemText(0), "Ada Ltd. (1)");
    // There are 3 items, because the inactive product is left out.
    EXPECT_EQ(w->ComboUrun->count(), 3);
    EXPECT_EQ(w->ComboUrun->itemText(0), "Defter") << "products sorted by name";
    EXPECT_EQ(w->ComboBirim->count(), 6);
    EXPECT_EQ(w->ComboKdvOran->count(), 4);
    // The form starts reset.
    EXPECT_EQ(w->ComboIslemTuru->currentIndex(), -1);
    EXPECT_EQ(w->ComboFirma->currentIndex(), -1);
    EXPECT_EQ(w->DateFaturaTarihi->text(), kBosTarih);
    // Before any refresh, the total label uses the "Fatura Toplamı :" form. After
    // BtnFaturaDetayGetirClick it uses "Fatura Toplam:".
    EXPECT_EQ(w->Lbl_FaturaToplamTutar->text(), QString::fromUtf8("Fatura Toplamı : 0,00 ₺"));
    EXPECT_EQ(w->Lbl_Tutar->text(), QString::fromUtf8("0,00 ₺"));
    // The other user's line counts in the total of the list.
    w->BtnFaturaDetayGetirClick();
    // The refreshed total adds up every listed line, including the other user's 24.
    EXPECT_EQ(w->Lbl_FaturaToplamTutar->text(), QString::fromUtf8("Fatura Toplam: 24,00 ₺"));
}

TEST_F(InvoicesTest, ComingBackToTheWindowKeepsWhatWasTyped) {
    auto w = Open();
    FillHeader(*w);
    Pick(w->ComboUrun, "Kalem");
    w->E_Miktar->setText("4");
    // A question box or another program takes the activation and gives it back.
    QWidget other;
    other.show();
    other.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(other.isActiveWindow());
    w->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->isActiveWindow());
    EXPECT_EQ(w->E_Miktar->text(), "4");
    EXPECT_EQ(w->E_FirmaID->text(), "1");
    EXPECT_EQ(w->ComboUrun->currentText(), "Kalem");
}

TEST_F(InvoicesTest, CompanyAndProductChoice) {
    auto w = Open();
    Pick(w->ComboFirma, "Bora A.Ş. (2)");
    EXPECT_EQ(w->E_FirmaID->text(), "2");
    w->E_Miktar->setText("3");
    w->E_BirimFiyat->setText("5,00");
    Pick(w->ComboUrun, "Defter");
    EXPECT_EQ(w->E_URUNID->text(), "2");
    EXPECT_EQ(w->ComboBirim->currentText(), "Kg");
    EXPECT_EQ(w->ComboKdvOran->currentText(), "10");
    // After a product is picked, the quantity and price fields are empty and focus is on the
    // quantity.
    EXPECT_EQ(w->E_Miktar->text(), "") << "no price or quantity is proposed";
    EXPECT_EQ(w->E_BirimFiyat->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), w->E_Miktar);
    // No unit and a rate with no item leave both combos empty.
    Pick(w->ComboUrun, "Silgi");
    EXPECT_EQ(w->ComboBirim->currentIndex(), -1);
    EXPECT_EQ(w->ComboKdvOran->currentIndex(), -1);
    EXPECT_EQ(w->E_URUNID->text(), "3");
}

TEST_F(InvoicesTest, LineAmountsAreStoredExactlyAsShown) {
    // Each case lists the inputs, the three labels expected before the add, and the three amounts
    // expected in the stored row.
    struct Case {
        const char* quantity;
        const char* price;
        const char* rate;
        const char* amount;
        const char* vat;
        const char* total;
        double stored[3];
    };
    // Each shown figure is rounded from unrounded values. For 0,5 × 0,25 the amount 0,125 shows as
    // 0,13, the VAT 0,025 shows as 0,03, and the total 0,15 is 0,125 + 0,025 rounded, not 0,13 +
    // 0,03. The stored values match what is shown. In the third case "." groups thousands and ","
    // is the decimal point.
    const Case cases[] = {
        {"2,5", "10,00", "20", "25,00 ₺", "5,00 ₺", "30,00 ₺", {25, 5, 30}},
        {"0,5", "0,25", "20", "0,13 ₺", "0,03 ₺", "0,15 ₺", {0.13, 0.03, 0.15}},
        {"1000",
         "1.234,56",
         "10",
         "1.234.560,00 ₺",
         "123.456,00 ₺",
         "1.358.016,00 ₺",
         {1234560, 123456, 1358016}},
        {"3", "1,00", "0", "3,00 ₺", "0,00 ₺", "3,00 ₺", {3, 0, 3}},
    };
    auto w = Open();
    int sira = 0;
    for (const Case& c : cases) {
        Pick(w->ComboUrun, "Kalem");
        Pick(w->ComboKdvOran, c.rate);
        w->E_Miktar->setText(c.quantity);
        w->E_BirimFiyat->setText(c.price);
        EXPECT_EQ(w->Lbl_Tutar->text(), QString::fromUtf8(c.amount)) << c.quantity;
        EXPECT_EQ(w->Lbl_KdvTutar->text(), QString::fromUtf8(c.vat)) << c.quantity;
        EXPECT_EQ(w->Lbl_ToplamTutar->text(), QString::fromUtf8(c.total)) << c.quantity;
        // From the second case on, Kalem is already in the list, so the duplicate question appears
        // and this recorder answers it.
        MessageRecorder yes;  // the product is listed already after the first case
        w->BtnEkleClick();
        ++sira;
        // The row is read through the admin connection, outside the window's own connection.
        QSqlQuery row(QSqlDatabase::database(AdminConnection()));
        ASSERT_TRUE(row.exec(QString("SELECT T_TUTAR, T_KDV_TUTAR, T_TOPLAM_TUTAR, T_KDVORAN, "
                                     "T_BIRIMI, T_AKTIF, T_CREATEUSER, T_FATURAID FROM "
                                     "OS_FATURADETAY WHERE T_SIRA = %1")
                                 .arg(sira)));
        ASSERT_TRUE(row.next()) << c.quantity;
        for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(row.value(i).toDouble(), c.stored[i]);
        EXPECT_EQ(row.value(3).toString(), c.rate);
        // Unit 1 is Kalem's unit, T_AKTIF 2 and T_FATURAID 0 mark the line as pending, and user 7
        // is its creator.
        EXPECT_EQ(row.value(4).toInt(), 1);
        EXPECT_EQ(row.value(5).toInt(), 2);
        EXPECT_EQ(row.value(6).toInt(), 7);
        EXPECT_EQ(row.value(7).toInt(), 0);
    }
}

TEST_F(InvoicesTest, AddRefusalsAndTheirMessages) {
    struct Case {
        const char* product;
        const char* quantity;
        const char* price;
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {"", "1", "5,00", "Ürün Seçiniz!", "ComboUrun"},
        {"Kalem", "", "5,00", "Miktar Giriniz!", "E_Miktar"},
        {"Kalem", "1", "", "Birim Fiyatı Giriniz!", "E_BirimFiyat"},
        {"Kalem", "1", "0,00", "Birim Fiyatı Giriniz!", "E_BirimFiyat"},
    };
    auto w = Open();
    for (const Case& c : cases) {
        // The line inputs are reset so that a product picked in the previous case can't stay
        // picked in the first case, which has no product.
        w->SatirGirisleriniTemizle();
        if (*c.product) Pick(w->ComboUrun, c.product);
        w->E_Miktar->setText(c.quantity);
        w->E_BirimFiyat->setText(c.price);
        // Focus is moved away first, so the focus checked after the click can only have been set
        // by the refusal.
        w->E_Not->setFocus();
        w->BtnEkleClick();
        EXPECT_EQ(Warning(*w), QString::fromUtf8(c.message)) << c.message;
        // A refusal uses the SLIDER_OFF skin section, and a successful save uses SLIDER_ON.
        EXPECT_EQ(Skin::Section(w->LblUyari), "SLIDER_OFF");
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus) << c.message;
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_FATURADETAY"), 0);

    // No VAT rate: the rate's conversion stops the add and nothing is written.
    Pick(w->ComboUrun, "Silgi");
    w->E_Miktar->setText("1");
    w->E_BirimFiyat->setText("5,00");
    EXPECT_THROW(w->BtnEkleClick(), ConversionError);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_FATURADETAY"), 0);
    // No unit is no check: the line keeps unit code 0 and an empty unit.
    Pick(w->ComboKdvOran, "20");
    w->BtnEkleClick();
    // A missing unit is not checked, so the line is written with unit code 0.
    EXPECT_EQ(Count("SELECT T_BIRIMI FROM OS_FATURADETAY"), 0);
    EXPECT_EQ(w->Grid_FaturaDetay->model()->index(0, 2).data().toString(), "");
}

TEST_F(InvoicesTest, AfterAddTheProductStaysAndTheAmountsAreEmpty) {
    auto w = Open();
    AddLine(*w, "Kalem", "2", "3,00");
    EXPECT_EQ(Warning(*w), QString::fromUtf8("Kalem Ürün Kaydedildi."));
    EXPECT_EQ(w->ComboUrun->currentText(), "Kalem");
    EXPECT_EQ(w->ComboBirim->currentText(), "Adet");
    EXPECT_EQ(w->ComboKdvOran->currentText(), "20");
    EXPECT_EQ(w->E_Miktar->text(), "");
    EXPECT_EQ(w->E_BirimFiyat->text(), "");
    EXPECT_EQ(w->Lbl_ToplamTutar->text(), QString::fromUtf8("0,00 ₺"));
    EXPECT_EQ(QApplication::focusWidget(), w->ComboUrun);
    // The total is 2 × 3,00 = 6,00, plus 20 % VAT of 1,20, which gives 7,20.
    EXPECT_EQ(w->Lbl_FaturaToplamTutar->text(), QString::fromUtf8("Fatura Toplam: 7,20 ₺"));
}

TEST_F(InvoicesTest, DuplicateProductAsksAndNoWritesNothing) {
    // User 8's line for Kalem already holds T_SIRA 1, so this user's add must both ask the
    // duplicate question and take a different line number.
    AddPending(8, 1, 1, 12);  // another user's line of the same product counts too
    auto w = Open();
    MessageRecorder messages;
    messages.Answer(QMessageBox::No);
    AddLine(*w, "Kalem", "1", "5,00");
    ASSERT_EQ(messages.Messages().size(), 1);
    const MessageRequest& q = messages.Messages()[0];
    EXPECT_EQ(q.title, QString::fromUtf8("Mükerrer kayıt olabilir."));
    EXPECT_EQ(q.text, QString::fromUtf8(
                          "Kalem Ürünü Daha Önceden Eklenmiş. Tekrardan Eklemek İstiyor musunuz?"));
    EXPECT_EQ(q.icon, QMessageBox::Question);
    // Answering No writes nothing, so only the other user's line remains.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_FATURADETAY"), 1);
    EXPECT_EQ(w->E_Miktar->text(), "1") << "the inputs stay";
    EXPECT_EQ(w->E_BirimFiyat->text(), "5,00");

    messages.Answer(QMessageBox::Yes);
    w->BtnEkleClick();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_FATURADETAY WHERE T_CREATEUSER = 7"), 1);
    // Line numbers are shared by all the account's users: with user 8 holding 1, this user's line
    // gets 2.
    EXPECT_EQ(Count("SELECT T_SIRA FROM OS_FATURADETAY WHERE T_CREATEUSER = 7"), 2);
}

// A new line takes the largest T_SIRA plus one. Removing 3 from 1,2,3 frees 3 again. Removing 2
// from 1,2,3 leaves a gap, and the next line gets 4.
TEST_F(InvoicesTest, LineNumbersReusedOnlyWhenTheLargestWasRemoved) {
    MessageRecorder yes;
    auto w = Open();
    for (int i = 0; i < 3; ++i) AddLine(*w, "Kalem", "1", "1,00");
    auto numbers = [&] {
        QStringList n;
        QSqlQuery q(QSqlDatabase::database(AdminConnection()));
        q.exec("SELECT T_SIRA FROM OS_FATURADETAY ORDER BY T_SIRA");
        while (q.next()) n << q.value(0).toString();
        return n.join(',');
    };
    EXPECT_EQ(numbers(), "1,2,3");
    // After a refresh the current row is the last line: "Sil" removes it.
    w->P_DetaySilClick();
    EXPECT_EQ(numbers(), "1,2");
    AddLine(*w, "Kalem", "1", "1,00");
    EXPECT_EQ(numbers(), "1,2,3");
    // A line in the middle leaves a gap.
    w->Grid_FaturaDetay->setCurrentIndex(w->Grid_FaturaDetay->model()->index(1, 0));
    w->P_DetaySilClick();
    EXPECT_EQ(numbers(), "1,3");
    EXPECT_TRUE(Warning(*w).endsWith(QString::fromUtf8(" Ürün Kaydedildi."))) << "no question";
    AddLine(*w, "Kalem", "1", "1,00");
    EXPECT_EQ(numbers(), "1,3,4");

    // Another user's line is never removed by this user.
    AddPending(8, 5, 2, 1);
    w->BtnFaturaDetayGetirClick();
    w->P_DetaySilClick();
    EXPECT_EQ(numbers(), "1,3,4,5");
}

TEST_F(InvoicesTest, RemovingTheLastLineShowsTheNoticeAndKeepsTheTotal) {
    auto w = Open();
    AddLine(*w, "Kalem", "1", "10,00");
    ASSERT_EQ(w->Lbl_FaturaToplamTutar->text(), QString::fromUtf8("Fatura Toplam: 12,00 ₺"));
    EXPECT_TRUE(w->Lbl_FaturayaEklenenUrunler->isVisible());
    w->P_DetaySilClick();
    EXPECT_FALSE(w->Grid_FaturaDetay->isVisible());
    EXPECT_FALSE(w->Lbl_FaturayaEklenenUrunler->isVisible());
    EXPECT_TRUE(w->Lbl_UrunYok->isVisible());
    EXPECT_EQ(w->Lbl_UrunYok->text(), QString::fromUtf8("Faturaya Eklenen Ürün Bulunamadı."));
    // When the list empties, the total label keeps the last total and is not reset to zero.
    EXPECT_EQ(w->Lbl_FaturaToplamTutar->text(), QString::fromUtf8("Fatura Toplam: 12,00 ₺"));
}

TEST_F(InvoicesTest, ListColumnsAndScrollBars) {
    for (int i = 1; i <= 6; ++i) AddPending(8, i, 1, 1);
    auto w = Open();
    QTableView* grid = w->Grid_FaturaDetay;
    QStringList titles;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            titles << grid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Ürün Adı", "Miktar", "Birimi", "B Fiyat", "Tutar", "Kdv Oran",
                                   "Kdv Tutar", "Toplam"}));
    EXPECT_TRUE(grid->isColumnHidden(8));
    // e is the grid width beyond 1001 split over the eight shown columns. For example, a width of
    // 1081 gives e = 10, so column 0 is 310 and column 7 is 120. qMax keeps the widths from going
    // below zero on a narrow grid.
    const int e = (grid->width() - 1001) / 8;
    EXPECT_EQ(grid->columnWidth(0), qMax(0, e + 300));
    EXPECT_EQ(grid->columnWidth(7), qMax(0, e + 110));
    EXPECT_EQ(grid->model()->index(0, 7).data().toString(), QString::fromUtf8("1,00 ₺"));
    EXPECT_EQ(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    AddPending(8, 7, 1, 1);
    w->BtnFaturaDetayGetirClick();
    // A refresh turns the scroll bar on above 6 lines, and a resize turns it on only above 10. So
    // 7 lines is on after the refresh, off after the resize, and 11 lines is on after both.
    EXPECT_EQ(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn) << "above 6 after a refresh";
    w->FormResize();
    EXPECT_EQ(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << "above 10 on a resize";
    for (int i = 8; i <= 11; ++i) AddPending(8, i, 1, 1);
    w->BtnFaturaDetayGetirClick();
    w->FormResize();
    EXPECT_EQ(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(grid->currentIndex().row(), 10) << "the last line is current";
}

TEST_F(InvoicesTest, CancelResetsTheFormButKeepsTheLines) {
    auto w = Open();
    FillHeader(*w);
    w->E_Not->setText("not");
    // sButton1Click switches to a generated number, which disables E_FaturaNo. Cancel must enable
    // it and empty it again.
    w->sButton1Click();
    AddLine(*w, "Kalem", "1", "10,00");
    Pick(w->ComboUrun, "Defter");
    w->E_Miktar->setText("2");
    w->BtnVazgecClick();
    EXPECT_EQ(w->ComboIslemTuru->currentIndex(), -1);
    EXPECT_TRUE(w->E_FaturaNo->isEnabled());
    EXPECT_EQ(w->E_FaturaNo->text(), "");
    EXPECT_EQ(w->DateFaturaTarihi->text(), kBosTarih);
    EXPECT_EQ(w->ComboFirma->currentIndex(), -1);
    for (QLineEdit* e : {w->E_Not, w->E_FirmaID, w->E_URUNID, w->E_FaturaID, w->E_Miktar})
        EXPECT_EQ(e->text(), "") << e->objectName().toStdString();
    EXPECT_EQ(w->ComboUrun->currentIndex(), -1);
    EXPECT_EQ(w->Lbl_FaturaToplamTutar->text(), QString::fromUtf8("Fatura Toplamı : 0,00 ₺"));
    EXPECT_EQ(Products(*w), QStringList{"Kalem"});
    // Cancel resets the header and the line inputs but deletes no pending line.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_FATURADETAY"), 1);
}

TEST_F(InvoicesTest, NumberModeSwitches) {
    auto w = Open();
    EXPECT_EQ(w->sButton1->toolTip(), QString::fromUtf8("Sıradan Fatura No Ver"));
    w->E_FaturaNo->setText("ABC");
    w->sButton1Click();
    // In generated mode the field is disabled and shows a placeholder text instead of a number.
    EXPECT_FALSE(w->E_FaturaNo->isEnabled());
    EXPECT_EQ(w->E_FaturaNo->text(), QString::fromUtf8("YENİ FATURA NO ÜRET"));
    w->sButton1Click();
    EXPECT_TRUE(w->E_FaturaNo->isEnabled());
    EXPECT_EQ(w->E_FaturaNo->text(), "");
    // Typed letters are upper-cased.
    w->E_FaturaNo->setFocus();
    QTest::keyClicks(w->E_FaturaNo, "ab-1");
    EXPECT_EQ(w->E_FaturaNo->text(), "AB-1");
}

TEST_F(InvoicesTest, SaveRefusalsAndTheirMessages) {
    struct Case {
        const char* kind;
        const char* number;
        const char* date;
        const char* company;
        bool line;
        const char* message;
        const char* focus;
    };
    // "15.03.2   " is an incomplete date and 31.02.2025 is a day that does not exist. Both must be
    // refused in the same way as an empty date.
    const Case cases[] = {
        {"", "A1", "15.03.2025", "Ada Ltd. (1)", true,
         "Ne işlemi Yapmak İstiyorsunuz? İşlem Seçiniz!", "ComboIslemTuru"},
        {"s", "", "15.03.2025", "Ada Ltd. (1)", true, "Fatura No Giriniz Yada Fatura No Üretiniz!",
         "E_FaturaNo"},
        {"s", "A1", "  .  .    ", "Ada Ltd. (1)", true, "Fatura Tarihi Giriniz!",
         "DateFaturaTarihi"},
        {"s", "A1", "15.03.2   ", "Ada Ltd. (1)", true, "Fatura Tarihi Giriniz!",
         "DateFaturaTarihi"},
        {"s", "A1", "31.02.2025", "Ada Ltd. (1)", true, "Fatura Tarihi Giriniz!",
         "DateFaturaTarihi"},
        {"s", "A1", "15.03.2025", "", true, "Firma Seçiniz!", "ComboFirma"},
        {"s", "A1", "15.03.2025", "Ada Ltd. (1)", false,
         "Faturayı Kaydetmek İçin Öncelikle Ürün Seçip Eklemeniz Gerekmektedir!", "ComboUrun"},
    };
    auto w = Open();
    MessageRecorder messages;
    for (const Case& c : cases) {
        // Each case starts from a clean state: the lines are rebuilt, the form is cancelled, and
        // the list is refreshed, so the grid shows whether this case has a line.
        Exec("DELETE FROM OS_FATURADETAY");
        if (c.line) AddPending(7, 1, 1, 5);
        w->BtnVazgecClick();
        w->BtnFaturaDetayGetirClick();
        if (*c.kind) Pick(w->ComboIslemTuru, kSatis);
        w->E_FaturaNo->setText(c.number);
        w->DateFaturaTarihi->setText(c.date);
        if (*c.company) Pick(w->ComboFirma, c.company);
        w->E_Not->setFocus();
        w->BtnKaydetClick();
        EXPECT_EQ(Warning(*w), QString::fromUtf8(c.message)) << c.message << " " << c.date;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus) << c.message;
    }
    // The checks run before the confirmation question, so no refused case may show any message
    // box.
    EXPECT_TRUE(messages.Messages().isEmpty()) << "no question before the checks pass";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_FATURA"), 0);
}

TEST_F(InvoicesTest, ConfirmationNoWritesNothing) {
    auto w = Open();
    FillHeader(*w);
    w->E_FaturaNo->setText("A1");
    AddLine(*w, "Kalem", "2,5", "10,00");
    MessageRecorder messages;
    messages.Answer(QMessageBox::No);
    w->BtnKaydetClick();
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].title, QString::fromUtf8("Kayıt Öncesi Onay"));
    EXPECT_EQ(messages.Messages()[0].text,
              QString::fromUtf8("Fatura Toplam: 30,00 ₺ Tutarındaki Fatura Çıkışı (Ürün Satışı) "
                                "Kaydedilecektir.İşleme Devam Edilsin mi? "));
    EXPECT_EQ(messages.Messages()[0].icon, QMessageBox::Question);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_FATURA"), 0);
    // Answering No leaves the line pending and the header fields filled.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_FATURADETAY WHERE T_AKTIF = 2"), 1);
    EXPECT_EQ(w->E_FaturaNo->text(), "A1");
    EXPECT_EQ(w->DateFaturaTarihi->text(), "15.03.2025");
}

TEST_F(InvoicesTest, SaveWritesTheHeaderAttachesOwnLinesAndClearsForTheNext) {
    AddPending(8, 1, 2, 50);  // another user's line stays pending
    auto w = Open();
    FillHeader(*w, kAlis);
    w->E_Not->setText("O'Brien not");
    w->E_FaturaNo->setText("ALS-7");
    MessageRecorder yes;  // Defter is on the other user's line: Yes
    AddLine(*w, "Kalem", "2,5", "10,00");
    AddLine(*w, "Defter", "0,5", "0,25");
    w->BtnKaydetClick();
    EXPECT_EQ(Warning(*w), "ALS-7 Nolu Fatura Sisteme Kaydedildi.");
    EXPECT_EQ(Skin::Section(w->LblUyari), "SLIDER_ON");

    QSqlQuery h(QSqlDatabase::database(AdminConnection()));
    ASSERT_TRUE(
        h.exec("SELECT T_TUR, T_FATURAID, T_FATURANO, T_FATURATAR, T_FIRMAID, T_NOT, "
               "T_FATURANO_MANUELMI, T_AKTIF, T_CREATEUSER, T_FATURATUTAR FROM OS_FATURA"));
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toInt(), 0);
    EXPECT_EQ(h.value(1).toInt(), 1);
    EXPECT_EQ(h.value(2).toString(), "ALS-7");
    EXPECT_EQ(h.value(3).toDate(), QDate(2025, 3, 15));
    EXPECT_EQ(h.value(4).toInt(), 1);
    EXPECT_EQ(h.value(5).toString(), "O'Brien not");
    EXPECT_EQ(h.value(6).toInt(), 0);
    EXPECT_EQ(h.value(7).toInt(), 1);
    EXPECT_EQ(h.value(8).toInt(), 7);
    // The own lines are Kalem at 25,00 + 5,00 = 30,00, and Defter at 0,5 × 0,25 = 0,125 plus 10 %
    // VAT, 0,1375, stored as 0,14. Together they give 30,14. User 8's 50 is left out.
    EXPECT_DOUBLE_EQ(h.value(9).toDouble(), 30.14) << "own lines only, not the listed total";
    EXPECT_FALSE(h.next());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_FATURADETAY WHERE T_FATURAID = 1 AND T_AKTIF = 1 "
                    "AND T_CREATEUSER = 7"),
              2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_FATURADETAY WHERE T_FATURAID = 0 AND T_AKTIF = 2 "
                    "AND T_CREATEUSER = 8"),
              1);
    // The account's T_HARDID advances to the new invoice id, 1.
    EXPECT_EQ(Count("SELECT T_HARDID FROM OS_HESAP WHERE T_HESAPID = 1"), 1);

    // Ready for a further invoice of the same kind to the same company.
    EXPECT_EQ(w->ComboIslemTuru->currentText(), kAlis);
    EXPECT_EQ(w->ComboFirma->currentText(), "Ada Ltd. (1)");
    EXPECT_EQ(w->E_FirmaID->text(), "1");
    EXPECT_EQ(w->E_Not->text(), "O'Brien not");
    EXPECT_EQ(w->E_FaturaNo->text(), "");
    EXPECT_TRUE(w->E_FaturaNo->isEnabled());
    EXPECT_EQ(w->DateFaturaTarihi->text(), kBosTarih);
    EXPECT_EQ(w->ComboUrun->currentIndex(), -1);
    EXPECT_EQ(w->Lbl_Tutar->text(), QString::fromUtf8("0,00 ₺"));
    // Only user 8's line stays pending, so the list and its total show just that line.
    EXPECT_EQ(Products(*w), QStringList{"Defter"});
    EXPECT_EQ(w->Lbl_FaturaToplamTutar->text(), QString::fromUtf8("Fatura Toplam: 50,00 ₺"));
}

TEST_F(InvoicesTest, OnlyOtherUsersLinesStopTheSaveWithTheConversionError) {
    AddPending(8, 1, 1, 50);
    auto w = Open();
    w->BtnFaturaDetayGetirClick();
    FillHeader(*w);
    w->E_FaturaNo->setText("X1");
    MessageRecorder yes;
    // When the only pending lines belong to another user, the save throws. Nothing is written, and
    // the counter stays at 0.
    EXPECT_THROW(w->BtnKaydetClick(), ConversionError);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_FATURA"), 0);
    EXPECT_EQ(Count("SELECT T_HARDID FROM OS_HESAP WHERE T_HESAPID = 1"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_FATURADETAY WHERE T_AKTIF = 2"), 1);
}

TEST_F(InvoicesTest, GeneratedNumbersCountPastNineAndTypedOnesLeaveThemAlone) {
    auto w = Open();
    MessageRecorder yes;
    auto save = [&](const QString& typed) {
        FillHeader(*w);
        if (typed.isEmpty())
            w->sButton1Click();
        else
            w->E_FaturaNo->setText(typed);
        AddLine(*w, "Kalem", "1", "1,00");
        w->BtnKaydetClick();
        return Warning(*w);
    };
    // T_FATURANO_MANUELMI is 1 for a generated number and 0 for a typed one, as the checks below
    // show.
    EXPECT_EQ(save({}), "1 Nolu Fatura Sisteme Kaydedildi.") << "the first is 1";
    EXPECT_EQ(save("500"), "500 Nolu Fatura Sisteme Kaydedildi.");
    // 2..9 generated earlier; a passive generated 50 and typed numbers do not count.
    for (int n = 2; n <= 9; ++n) AddInvoice(100 + n, QString::number(n), 1);
    AddInvoice(150, "50", 1, 1, 0);
    AddInvoice(151, "99", 0);
    // The next number compares numerically, so it is 10 after 9 and not a text order. The inactive
    // 50 and the typed 99 are ignored.
    EXPECT_EQ(save({}), "10 Nolu Fatura Sisteme Kaydedildi.");
    EXPECT_EQ(save({}), "11 Nolu Fatura Sisteme Kaydedildi.");
    EXPECT_EQ(Count("SELECT T_FATURANO_MANUELMI FROM OS_FATURA WHERE T_FATURANO = '11'"), 1);
    EXPECT_EQ(Count("SELECT T_FATURANO_MANUELMI FROM OS_FATURA WHERE T_FATURANO = '500'"), 0);
}

TEST_F(InvoicesTest, TypedNumberOfAnyInvoiceOfTheAccountIsRefused) {
    AddInvoice(1, "A-1", 0, /*kind=*/0);                // a purchase
    AddInvoice(2, "P-2", 0, /*kind=*/1, /*active=*/0);  // a passive sale
    // The counter is set to 2, so a save could not collide with the ids 1 and 2 inserted above.
    Exec("UPDATE OS_HESAP SET T_HARDID = 2 WHERE T_HESAPID = 1");
    auto w = Open();
    MessageRecorder yes;
    AddLine(*w, "Kalem", "1", "1,00");
    // Every invoice of the account counts, whatever its kind or active flag. The typed number is
    // upper-cased before the compare, so "a-1" matches "A-1".
    for (const char* number : {"A-1", "P-2", "a-1"}) {
        FillHeader(*w, kSatis);
        w->E_FaturaNo->setText(number);
        w->E_Not->setFocus();
        w->BtnKaydetClick();
        EXPECT_EQ(Warning(*w), QString::fromUtf8("Fatura Numarası Daha Önceden Kaydedilmiş!"))
            << number;
        EXPECT_EQ(QApplication::focusWidget(), w->E_Not);
        EXPECT_EQ(w->E_FaturaNo->text(), QString(number).toUpper());
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_FATURA"), 2);
    // A refused number leaves the counter and the pending line as they were.
    EXPECT_EQ(Count("SELECT T_HARDID FROM OS_HESAP WHERE T_HESAPID = 1"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_FATURADETAY WHERE T_AKTIF = 2"), 1);
}

TEST_F(InvoicesTest, InvoiceAfterAPaymentTakesTheNextId) {
    // The invoice id comes from the account's T_HARDID, which is set to 41 here as if a payment
    // had already used it. The new invoice and its lines therefore get 42.
    Exec("UPDATE OS_HESAP SET T_HARDID = 41 WHERE T_HESAPID = 1");
    auto w = Open();
    FillHeader(*w);
    w->E_FaturaNo->setText("S1");
    AddLine(*w, "Kalem", "1", "1,00");
    MessageRecorder yes;
    w->BtnKaydetClick();
    EXPECT_EQ(Count("SELECT T_FATURAID FROM OS_FATURA"), 42);
    // No pending line left: the notice, and the total of the invoice just saved.
    EXPECT_TRUE(w->Lbl_UrunYok->isVisible());
    // With no pending line left, the notice shows and the label keeps the 1,20 of the invoice just
    // saved.
    EXPECT_EQ(w->Lbl_FaturaToplamTutar->text(), QString::fromUtf8("Fatura Toplam: 1,20 ₺"));
    EXPECT_EQ(Count("SELECT T_FATURAID FROM OS_FATURADETAY"), 42);
    EXPECT_EQ(Count("SELECT T_HARDID FROM OS_HESAP WHERE T_HESAPID = 1"), 42);
}

TEST_F(InvoicesTest, FailureBetweenHeaderAndLinesLeavesNoTrace) {
    auto w = Open();
    FillHeader(*w);
    w->E_FaturaNo->setText("S1");
    AddLine(*w, "Kalem", "1", "1,00");
    MessageRecorder yes;
    // The hook throws after the header is written. The checks below show that the header, the line
    // attachment and the counter change were all undone.
    SetAfterHeaderHook([] { throw DbError("Bağlantı koptu", "UPDATE OS_FATURADETAY", 2013); });
    EXPECT_THROW(w->BtnKaydetClick(), DbError);
    SetAfterHeaderHook({});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_FATURA"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_FATURADETAY WHERE T_AKTIF = 2 AND T_FATURAID = 0"), 1);
    EXPECT_EQ(Count("SELECT T_HARDID FROM OS_HESAP WHERE T_HESAPID = 1"), 0);
    EXPECT_EQ(w->E_FaturaNo->text(), "S1") << "the form stays for another try";
    // The hook is cleared and the form is kept, so a second click saves normally.
    w->BtnKaydetClick();
    EXPECT_EQ(Warning(*w), "S1 Nolu Fatura Sisteme Kaydedildi.");
}

TEST_F(InvoicesTest, TwoUsersAddingAtTheSameMomentGetDistinctLineNumbers) {
    auto w = Open();
    // The other user stores line 1 between our lookup and our insert.
    FrmAlisSatisIslemleri::SetBeforeLineInsertHook([&] {
        FrmAlisSatisIslemleri::SetBeforeLineInsertHook({});
        AddPending(8, 1, 2, 5);
    });
    AddLine(*w, "Kalem", "1", "1,00");
    EXPECT_EQ(Warning(*w), QString::fromUtf8("Kalem Ürün Kaydedildi."));
    EXPECT_EQ(Count("SELECT T_SIRA FROM OS_FATURADETAY WHERE T_CREATEUSER = 7"), 2);
    EXPECT_EQ(Products(*w), (QStringList{"Defter", "Kalem"}));
}

// Another client saving its own invoice through its own connection, the way
// the window does: under the account's lock, in one transaction.
class OtherClient : public QThread {
public:
    // error stays empty on success and holds the connection or database message otherwise. The
    // test reads it only after wait().
    explicit OtherClient(QString database) : database_(std::move(database)) {}
    QString error;

protected:
    // The thread opens its own named connection, because a Qt SQL connection is used only from the
    // thread that made it. The inner block drops the QSqlDatabase handle before removeDatabase, as
    // Qt requires.
    void run() override {
        const QString name = QStringLiteral("other-client");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
            db.setHostName(QStringLiteral("localhost"));
            db.setUserName(QStringLiteral("root"));
            db.setDatabaseName(database_);
            db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + tavlora::testing::TestSocket());
            if (!db.open()) {
                error = db.lastError().text();
            } else {
                try {
                    Save(db, name);
                } catch (const DbError& e) {
                    error = e.message();
                    db.rollback();
                }
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    // The steps are lock the account row, number the invoice, insert the header, attach user 8's
    // pending lines, and advance T_HARDID, all in one transaction.
    void Save(QSqlDatabase& db, const QString& name) {
        db.transaction();
        Query q(name);
        q.Add("SELECT T_HESAPID FROM OS_HESAP WHERE T_HESAPID = 1 FOR UPDATE");
        q.Open();  // waits for the window's save to commit
        // NumaralamaSorgusu for account 1 and user 8 yields NEWHAREKETID, NEWFATURANO and
        // FATURA_TOPLAM, which are read below.
        NumaralamaSorgusu(q, 1, 8, kYeniFaturaNo);
        q.Open();
        FaturaBasligi b;
        b.hesapId = 1;
        b.tur = 0;
        b.faturaId = q.FieldByName("NEWHAREKETID").AsInteger();
        b.faturaNo = q.FieldByName("NEWFATURANO").AsString();
        b.tarih = QDate(2025, 3, 16);
        b.firmaId = "2";
        b.manuelMi = 1;
        b.kullaniciId = 8;
        // FATURA_TOPLAM comes out as user 8's two lines, 40 + 2 = 42.
        b.tutar = q.FieldByName("FATURA_TOPLAM").AsFloat();
        Query g(name);
        FaturaEkleSorgusu(g, b);
        g.Execute();
        SatirlariBagla(g, 1, 8, b.faturaId);
        g.Execute();
        g.Close();
        g.Clear();
        // The counter moves to this invoice's id, so the next save on any client starts after it.
        g.Add(QString("UPDATE OS_HESAP SET T_HARDID = %1 WHERE T_HESAPID = 1").arg(b.faturaId));
        g.Execute();
        db.commit();
    }
    QString database_;
};

TEST_F(InvoicesTest, TwoClientsSavingAtTheSameMomentKeepIdsNumbersAndLinesApart) {
    AddPending(8, 1, 2, 40);
    AddPending(8, 2, 2, 2);
    auto w = Open();
    FillHeader(*w);
    w->sButton1Click();
    AddLine(*w, "Kalem", "1", "10,00");
    MessageRecorder yes;
    OtherClient other(DatabaseName());
    // The other client starts while our save holds the account's lock.
    SetAfterHeaderHook([&] {
        SetAfterHeaderHook({});
        // The other client starts while the window holds the account's lock. Its FOR UPDATE waits
        // until the window commits, and then it sees id 1 and number 1 as taken and uses 2.
        other.start();
    });
    w->BtnKaydetClick();
    other.wait();
    ASSERT_TRUE(other.error.isEmpty()) << other.error.toStdString();
    EXPECT_EQ(Warning(*w), "1 Nolu Fatura Sisteme Kaydedildi.");
    // The window's line is 10,00 plus 20 % VAT, giving 12,00. The other client's is 42,00 from
    // user 8's lines.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(T_FATURAID,':',T_FATURANO,':',T_CREATEUSER,':',"
                     "T_FATURATUTAR) ORDER BY T_FATURAID) FROM OS_FATURA")
                  .toString(),
              "1:1:7:12.00,2:2:8:42.00");
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM OS_FATURADETAY WHERE T_FATURAID = 1 AND T_CREATEUSER = 7"), 1);
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM OS_FATURADETAY WHERE T_FATURAID = 2 AND T_CREATEUSER = 8"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OS_FATURADETAY WHERE T_FATURAID = 0"), 0);
    EXPECT_EQ(Count("SELECT T_HARDID FROM OS_HESAP WHERE T_HESAPID = 1"), 2);
}

TEST_F(InvoicesTest, KeyboardOnlyInvoice) {
    auto w = Open();
    w->activateWindow();
    MessageRecorder yes;
    w->ComboIslemTuru->setFocus();
    // Two Down presses move from no item to kSatis. Each Return then moves focus to the next input
    // in order.
    QTest::keyClick(w->ComboIslemTuru, Qt::Key_Down);
    QTest::keyClick(w->ComboIslemTuru, Qt::Key_Down);
    EXPECT_EQ(w->ComboIslemTuru->currentText(), kSatis);
    QTest::keyClick(w->ComboIslemTuru, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->E_FaturaNo);
    QTest::keyClicks(w->E_FaturaNo, "k-9");
    QTest::keyClick(w->E_FaturaNo, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->DateFaturaTarihi);
    // The digits fill the date mask as 15.03.2025.
    QTest::keyClicks(w->DateFaturaTarihi, "15032025");
    QTest::keyClick(w->DateFaturaTarihi, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->ComboFirma);
    // Part of the name, Enter in the drop-down takes the first shown, Enter moves on.
    QTest::keyClicks(w->ComboFirma, "BORA A.");
    // Return in the completer's popup takes the first shown match. The typed upper-case text still
    // finds "Bora A.Ş. (2)".
    QTest::keyClick(w->ComboFirma->findChild<QCompleter*>()->popup(), Qt::Key_Return);
    EXPECT_EQ(w->E_FirmaID->text(), "2");
    QTest::keyClick(w->ComboFirma, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->E_Not);
    QTest::keyClick(w->E_Not, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->ComboUrun);
    QTest::keyClicks(w->ComboUrun, "KAL");
    QTest::keyClick(w->ComboUrun->findChild<QCompleter*>()->popup(), Qt::Key_Return);
    EXPECT_EQ(w->E_URUNID->text(), "1");
    ASSERT_EQ(QApplication::focusWidget(), w->E_Miktar);
    QTest::keyClicks(w->E_Miktar, "2,5");
    QTest::keyClick(w->E_Miktar, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->ComboBirim);
    QTest::keyClick(w->ComboBirim, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->E_BirimFiyat);
    QTest::keyClicks(w->E_BirimFiyat, "10");
    QTest::keyClick(w->E_BirimFiyat, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->ComboKdvOran);
    // Return in the rate combo adds the line: 2,5 × 10 = 25, and 20 % VAT brings the saved total
    // to 30.
    QTest::keyClick(w->ComboKdvOran, Qt::Key_Return);
    EXPECT_EQ(Warning(*w), QString::fromUtf8("Kalem Ürün Kaydedildi."));
    w->BtnKaydet->click();
    EXPECT_EQ(Warning(*w), "K-9 Nolu Fatura Sisteme Kaydedildi.");
    EXPECT_DOUBLE_EQ(Scalar("SELECT T_FATURATUTAR FROM OS_FATURA").toDouble(), 30.0);
}

TEST(CompanyItemText, IdAtTheEnd) {
    // The id is read from the last parentheses of the item text, and -1 is returned when there are
    // none.
    EXPECT_EQ(FirmaMetniId("Ada Ltd. (12)"), 12);
    EXPECT_EQ(FirmaMetniId("Parantez (3) Ltd. (45)"), 45);
    EXPECT_EQ(FirmaMetniId("Ada Ltd."), -1);
    EXPECT_EQ(FirmaMetniId(""), -1);
}

}  // namespace
