// The company account statement window and the statement it exports, on a
// real database; exports are read back with poppler's pdftotext and openpyxl.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>

#include "forms/carihesap.h"
#include "forms/ekstre.h"
#include "forms/ualissatistakip.h"
#include "ledger_fixture.h"
#include "ui/dateedit.h"
#include "ui/filedialogs.h"
#include "ui/skin.h"

using namespace tavlora;
using tavlora::testing::LedgerTest;

namespace {

// Evaluated once when the test binary starts, so every test compares against the same day even if
// the run crosses midnight.
const QDate kToday = QDate::currentDate();
// Row background colours the grid is expected to paint. Purchases and collections get kRed; sales
// and payments made to the company get kGreen.
const QColor kRed(255, 180, 170);
const QColor kGreen(196, 255, 178);

// Each test starts with two companies. The save-file dialog is replaced by a handler that appends
// caption, suggested path and filter to asked_ and returns answer_. So one dialog adds three
// strings, and asked_[1] is the first suggested path.
class StatementTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        AddCompany(1, "Ada Ltd.", 1, 1, "Ayşe Kaya", "(532) 111 22 33", "ayse@ada.com.tr",
                   "İyi müşteri");
        AddCompany(2, "Bora A.Ş.");
        // The old handler is kept so TearDown can put it back and later tests see the normal
        // dialog again.
        previousSave_ = SetSaveFileHandler(
            [this](const QString& caption, const QString& suggested, const QString& filter) {
                asked_ << caption << suggested << filter;
                return answer_;
            });
    }
    void TearDown() override {
        // Restored before the base teardown runs, in reverse order of SetUp.
        SetSaveFileHandler(std::move(previousSave_));
        LedgerTest::TearDown();
    }
    std::unique_ptr<FrmAlisSatisTakip> Open() { return LedgerTest::Open<FrmAlisSatisTakip>(); }
    // findText gives -1 for a missing entry. ASSERT_GE then fails and returns only from this
    // helper, so the calling test goes on with the combo unchanged.
    static void Choose(QComboBox* combo, const QString& text) {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
    }

    QStringList asked_;
    QString answer_;
    SaveFileHandler previousSave_;
};

TEST_F(StatementTest, ChoosingACompanyFillsContactBalanceAndList) {
    // A sale of 1000 and a collection of 250 leave 1000 - 250 = 750 owed to the user. That shows
    // as "Alacağınız : 750,00 ₺" once the company is chosen.
    AddInvoice(10, 1, 1, kToday, 1000, "S-1");
    AddPayment(11, 1, 1, kToday, 250);
    auto w = Open();
    for (const char* name :
         {"sGroupBox2", "ComboFirma", "E_Yetkili", "E_Tel", "E_Mail", "E_Not", "Lbl_BorcAlacak",
          "sLabel2", "DateBas", "DateBit", "BtnSorgula", "GridHareket", "Lbl_HareketYok", "E_ID",
          "BtnFirmaDetayGetir", "BtnHareketSorgula", "BtnEkstre"})
        EXPECT_NE(w->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(w->ComboFirma->size(), QSize(889, 52));
    EXPECT_EQ(w->ComboFirma->currentText(), "");
    EXPECT_FALSE(w->Lbl_BorcAlacak->isVisible());
    EXPECT_FALSE(w->GridHareket()->isVisible());
    // Before any company is chosen, the default range is the last 90 days up to today.
    EXPECT_EQ(w->DateBas->Date(), kToday.addDays(-90));
    EXPECT_EQ(w->DateBit->Date(), kToday);
    for (QLineEdit* e : {w->E_Yetkili, w->E_Tel, w->E_Mail, w->E_Not}) EXPECT_FALSE(e->isEnabled());

    Choose(w->ComboFirma, "Ada Ltd. (1)");
    EXPECT_EQ(w->E_Yetkili->text(), "Ayşe Kaya");
    EXPECT_EQ(w->E_Tel->text(), "(532) 111 22 33");
    EXPECT_EQ(w->E_Mail->text(), "ayse@ada.com.tr");
    EXPECT_EQ(w->E_Not->text(), "İyi müşteri");
    EXPECT_EQ(w->E_ID->text(), "1");
    // The amount is written with Turkish grouping and decimal signs, and the label is styled with
    // the SLIDER_ON skin section.
    EXPECT_EQ(w->Lbl_BorcAlacak->text(), "Alacağınız : 750,00 ₺");
    EXPECT_EQ(Skin::Section(w->Lbl_BorcAlacak), "SLIDER_ON");
    // Both movements are dated today. The payment, id 11, was saved later, so it is listed first.
    EXPECT_EQ(Column(w->GridHareket(), "Durum"), (QStringList{"Tahsilat Yap", "Fatura Çıkışı"}));
    EXPECT_EQ(w->LblUyari->text(), "") << "the window shows no message of its own";

    // Another company replaces everything.
    Choose(w->ComboFirma, "Bora A.Ş. (2)");
    EXPECT_EQ(w->E_Yetkili->text(), "");
    // The second company has no movements at all, so the balance text changes to the no-balance
    // wording and the empty-list label replaces the grid.
    EXPECT_EQ(w->Lbl_BorcAlacak->text(), "Alacak Verecek Yok");
    EXPECT_TRUE(w->Lbl_HareketYok()->isVisible());
    EXPECT_EQ(w->Lbl_HareketYok()->text(), "Hesap Hareketi Bulunamadı.");
}

TEST_F(StatementTest, MergedListColumnsOrderColoursAndRangeEnds) {
    const QDate bas(2025, 1, 1), bit(2025, 3, 31);
    // Invoice type 0 is a purchase and 1 a sale. Payment type 0 is a payment to the company and 1
    // a collection. The optional last argument 0 marks a passive record.
    AddInvoice(10, 1, 0, QDate(2025, 2, 10), 100, "A-1", "alış");     // purchase
    AddInvoice(11, 1, 1, QDate(2025, 2, 9), 1234.5, "S-1", "satış");  // sale
    // Payment kind 2 shows as "Havale / EFT". The unknown kind 99 on the next line leaves the
    // Ödeme Türü cell empty.
    AddPayment(12, 1, 0, QDate(2025, 2, 8), 30, "ödeme", 2);          // payment to it
    AddPayment(13, 1, 1, QDate(2025, 2, 7), 40, "tahsilat", 99);      // collection
    // Rows dated exactly on the start or end date are listed, so both range ends are inclusive.
    // Rows a day outside, passive rows and the other company's row are not, which leaves 8 rows.
    AddInvoice(14, 1, 1, bas, 1, "S-2", "başta");
    AddPayment(15, 1, 1, bit, 2, "sonda");
    AddInvoice(16, 1, 1, bas.addDays(-1), 3, "S-3", "önce");
    AddPayment(17, 1, 1, bit.addDays(1), 4, "sonra");
    AddInvoice(18, 1, 1, bas, 5, "S-4", "pasif", 0);
    AddPayment(19, 1, 1, bas, 6, "pasif", 1, 0);
    // Same date: the one saved later (higher id) comes first, whichever table.
    AddPayment(20, 1, 1, QDate(2025, 3, 1), 7, "aynı gün önce");
    AddInvoice(21, 1, 1, QDate(2025, 3, 1), 8, "S-5", "aynı gün sonra");
    AddInvoice(22, 2, 1, QDate(2025, 3, 1), 9, "S-6", "başka firma");
    auto w = Open();
    w->DateBas->SetDate(bas);
    w->DateBit->SetDate(bit);
    Choose(w->ComboFirma, "Ada Ltd. (1)");
    const QString balance = w->Lbl_BorcAlacak->text();
    QTableView* grid = w->GridHareket();
    // Rows run from newest date to oldest. The fixed dates 10, 9, 8 and 7 February give indices 3
    // to 6, which the checks below use.
    EXPECT_EQ(Column(grid, "Not"), (QStringList{"sonda", "aynı gün sonra", "aynı gün önce", "alış",
                                                "satış", "ödeme", "tahsilat", "başta"}));
    EXPECT_EQ(Titles(grid),
              (QStringList{"Tarih", "Durum", "Fatura No", "Tutar", "Ödeme Türü", "Not"}));
    EXPECT_EQ(Column(grid, "Durum").mid(3, 4),
              (QStringList{"Fatura Girişi", "Fatura Çıkışı", "Tedarikçiye Öde", "Tahsilat Yap"}));
    EXPECT_EQ(Column(grid, "Fatura No").mid(3, 4), (QStringList{"A-1", "S-1", "", ""}));
    EXPECT_EQ(Column(grid, "Ödeme Türü").mid(3, 4), (QStringList{"", "", "Havale / EFT", ""}));
    EXPECT_EQ(Column(grid, "Tutar")[4], "1.234,50 ₺");
    EXPECT_EQ(Column(grid, "Tarih")[0], "31.03.2025");
    // The grid's width beyond 1002 pixels is shared equally among the six columns, with integer
    // division, and added to each base width. For example, a grid 1062 wide gives extra = 10, so
    // the first column is 110. qMax keeps narrow grids from producing negative widths.
    const int extra = (grid->width() - 1002) / 6;
    const int adds[] = {100, 130, 120, 120, 120, 370};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(grid->columnWidth(c), qMax(0, extra + adds[c])) << c;

    // Purchase, sale, payment to it, collection: red, green, green, red.
    const QColor expected[] = {kRed, kGreen, kGreen, kRed};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PaintedRow(grid, 3 + i), expected[i]) << i;

    // The range changes the list, never the balance.
    w->DateBas->SetDate(QDate(2000, 1, 1));
    w->DateBit->SetDate(QDate(2000, 1, 2));
    w->BtnSorgula->click();
    EXPECT_TRUE(w->Lbl_HareketYok()->isVisible());
    EXPECT_FALSE(grid->isVisible());
    EXPECT_EQ(w->Lbl_BorcAlacak->text(), balance);
    EXPECT_EQ(w->E_Yetkili->text(), "Ayşe Kaya");

    // A range date that is no whole date keeps the list as it was.
    w->DateBas->SetDate(bas);
    w->DateBit->SetDate(bit);
    w->BtnSorgula->click();
    // 30 February does not exist. The handler is called directly so the warning and the unchanged
    // row count can be checked.
    w->DateBit->setText("30.02.2025");
    w->BtnSorgulaClick();
    EXPECT_EQ(w->LblUyari->text(), "Geçerli Bir Tarih Giriniz!");
    EXPECT_EQ(Column(grid, "Not").size(), 8);
}

TEST_F(StatementTest, SorgulaBeforeACompanyFindsNothing) {
    AddInvoice(10, 1, 1, kToday, 1);
    auto w = Open();
    // Even with no company chosen, the empty-list label is visible as soon as the window is laid
    // out.
    EXPECT_TRUE(w->Lbl_HareketYok()->isVisible()) << "shown once the window is laid out";
    w->BtnSorgula->click();
    EXPECT_TRUE(w->Lbl_HareketYok()->isVisible());
    EXPECT_FALSE(w->GridHareket()->isVisible());
}

TEST_F(StatementTest, ScrollBarFromSevenRowsAfterAQueryAndAfterAResize) {
    auto w = Open();
    Choose(w->ComboFirma, "Ada Ltd. (1)");
    // Six rows keep the scroll bar off and seven turn it on. The invoices are deleted each time so
    // the second pass has exactly seven rows, and i % 2 alternates purchases and sales.
    for (int rows : {6, 7}) {
        Exec("DELETE FROM OS_FATURA");
        for (int i = 1; i <= rows; ++i) AddInvoice(i, 1, i % 2, kToday, i);
        w->BtnSorgulaClick();
        const auto expected = rows >= 7 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
        EXPECT_EQ(w->GridHareket()->verticalScrollBarPolicy(), expected) << rows;
        // A resize must recompute the same policy rather than reset it.
        w->FormResize();
        EXPECT_EQ(w->GridHareket()->verticalScrollBarPolicy(), expected) << rows;
    }
}

TEST_F(StatementTest, EnterMovesFromStartToEndAndQueries) {
    // Dated 200 days back, this invoice is outside the default 90-day range, so the list starts
    // empty.
    AddInvoice(10, 1, 1, kToday.addDays(-200), 1);
    auto w = Open();
    // The window is made active so setFocus and the Return key presses reach its widgets and
    // focusWidget reports them.
    w->activateWindow();
    Choose(w->ComboFirma, "Ada Ltd. (1)");
    EXPECT_TRUE(w->Lbl_HareketYok()->isVisible());
    w->DateBas->SetDate(kToday.addDays(-365));
    w->DateBas->setFocus();
    QTest::keyClick(w->DateBas, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->DateBit);
    // Return in the end date runs the query with the widened 365-day range, which now includes the
    // invoice.
    QTest::keyClick(w->DateBit, Qt::Key_Return);
    EXPECT_TRUE(w->GridHareket()->isVisible());
}

// --- the statement ----------------------------------------------------------

TEST(StatementModel, RunningBalanceTotalsAndClosingInWholeKurus) {
    // Each move is {borç, alacak} against the carried-over 100,10. Borç adds and alacak subtracts:
    // 100,10 + 0,10 = 100,20, then 100,40, 100,10, 1334,66 and finally 1334,66 - 2000 = -665,34.
    Ekstre e;
    e.devreden = 100.10;
    const double moves[][2] = {{0.1, 0}, {0.2, 0}, {0, 0.3}, {1234.56, 0}, {0, 2000}};
    for (const auto& m : moves) {
        EkstreSatiri s;
        s.borc = m[0];
        s.alacak = m[1];
        e.satirlar << s;
    }
    EkstreHesapla(e);
    const double running[] = {100.20, 100.40, 100.10, 1334.66, -665.34};
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(e.satirlar[i].bakiye, running[i]) << i;
    // Borç total 0,1 + 0,2 + 1234,56 = 1234,86. Alacak total 0,3 + 2000 = 2000,30. The closing
    // balance equals the last running balance.
    EXPECT_DOUBLE_EQ(e.toplamBorc, 1234.86);
    EXPECT_DOUBLE_EQ(e.toplamAlacak, 2000.30);
    EXPECT_DOUBLE_EQ(e.kapanis, -665.34);
    // A sale and a payment made to the company are debits.
    EXPECT_TRUE(BorcMu(1, 1));
    EXPECT_TRUE(BorcMu(2, 0));
    EXPECT_FALSE(BorcMu(1, 0));
    EXPECT_FALSE(BorcMu(2, 1));
}

// A company's book: before the range, inside it (out of date order as saved)
// and after it.
class ExportTest : public StatementTest {
protected:
    // Carried over: 5000 - 1500,25 = 3499,75. In range: 3499,75 + 1234,50 - 2000 - 300,75 + 50 =
    // 2483,50. Borç totals 1284,50 and alacak totals 2300,75. Ids 4 and 5 share a date and are
    // saved in that order.
    void SetUp() override {
        StatementTest::SetUp();
        // Without a usable temporary directory the export tests have nowhere to write, so the test
        // stops here.
        ASSERT_TRUE(dir_.isValid());
        bas_ = kToday.addDays(-30);
        AddInvoice(1, 1, 1, bas_.addDays(-10), 5000, "S-0");          // before: +5000
        AddPayment(2, 1, 1, bas_.addDays(-5), 1500.25);               // before: -1500,25
        AddInvoice(3, 1, 1, bas_, 1234.5, "S-1", "ilk satış");        // +1234,50
        AddPayment(4, 1, 1, bas_.addDays(3), 2000, "tahsilat", 3);    // -2000
        AddInvoice(5, 1, 0, bas_.addDays(3), 300.75, "A-1", "alış");  // -300,75
        AddPayment(6, 1, 0, kToday, 50, "iade", 2);                   // +50
        AddInvoice(7, 1, 1, bas_.addDays(1), 99, "S-9", "pasif", 0);  // passive
        AddInvoice(8, 2, 1, bas_.addDays(1), 77, "S-7");              // another company
    }
    // The range is set before the company is chosen because choosing a company fills the list for
    // the current range.
    std::unique_ptr<FrmAlisSatisTakip> Ready() {
        auto w = Open();
        w->DateBas->SetDate(bas_);
        w->DateBit->SetDate(kToday);
        Choose(w->ComboFirma, "Ada Ltd. (1)");
        return w;
    }
    // Waits up to 60 seconds. A program that fails to start, times out or exits non-zero yields
    // "FAILED: " plus its stderr, so content checks fail with that message visible.
    static QString Run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QStringLiteral("FAILED: ") + QString::fromUtf8(p.readAllStandardError());
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The system's Python, which has the distribution's openpyxl.
    static QString Python() {
        return QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3")
                                                 : QStringLiteral("python3");
    }
    // -layout keeps each table row on one text line, and "-" sends the text to stdout instead of a
    // file.
    static QString PdfText(const QString& path) {
        return Run(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), path, QStringLiteral("-")});
    }
    // Each line of the PDF's text with its runs of blanks made single.
    static QStringList Lines(const QString& text) {
        QStringList out;
        // simplified() trims the line and collapses runs of blanks, so table lines compare against
        // single-spaced strings.
        for (const QString& l : text.split('\n')) out << l.simplified();
        return out;
    }
    static bool HasLine(const QStringList& lines, const QString& wanted) {
        return lines.contains(wanted);
    }
    QString D(const QDate& d) { return d.toString("dd.MM.yyyy"); }
    // Shared by the PDF and print tests, so both outputs must carry the same header, rows, totals
    // and closing balance.
    void ExpectStatementText(const QString& text) {
        const QStringList lines = Lines(text);
        EXPECT_TRUE(text.contains("Cari Hesap Ekstresi")) << text.toStdString();
        EXPECT_TRUE(text.contains("Anadolu Ticaret"));
        EXPECT_TRUE(text.contains("Cumhuriyet Cad. 12 Çankaya / Ankara"));
        EXPECT_TRUE(text.contains("Firma : Ada Ltd."));
        EXPECT_TRUE(text.contains("Yetkili : Ayşe Kaya"));
        EXPECT_TRUE(text.contains("Dönem : " + D(bas_) + " - " + D(kToday)));
        // Carried over 3.499,75; then each movement with its running balance.
        EXPECT_TRUE(HasLine(lines, D(bas_) + " Devreden Bakiye 3.499,75")) << text.toStdString();
        EXPECT_TRUE(HasLine(lines, D(bas_) + " Fatura Çıkışı S-1 ilk satış 1.234,50 4.734,25"));
        EXPECT_TRUE(HasLine(
            lines, D(bas_.addDays(3)) + " Tahsilat Yap Kredi Kartı tahsilat 2.000,00 2.734,25"));
        EXPECT_TRUE(HasLine(lines, D(bas_.addDays(3)) + " Fatura Girişi A-1 alış 300,75 2.433,50"));
        EXPECT_TRUE(
            HasLine(lines, D(kToday) + " Tedarikçiye Öde Havale / EFT iade 50,00 2.483,50"));
        EXPECT_TRUE(HasLine(lines, "Toplam 1.284,50 2.300,75"));
        // A positive closing balance is labelled "(Borçlu)".
        EXPECT_TRUE(HasLine(lines, "Kapanış Bakiyesi : 2.483,50 ₺ (Borçlu)"));
        EXPECT_TRUE(HasLine(lines, "Sayfa 1 / 1"));
        // The passive invoice and the other company's invoice must not reach the statement.
        EXPECT_FALSE(text.contains("pasif"));
        EXPECT_FALSE(text.contains("S-7"));
    }

    QTemporaryDir dir_;
    QDate bas_;
};

TEST_F(ExportTest, ClosingBalanceMatchesTheLabelWhenTheRangeReachesToday) {
    auto w = Ready();
    // Unlike the grid, the statement keeps same-date movements in saving order: id 4, then id 5.
    const Ekstre e = EkstreOku(1, 1, bas_, kToday);
    EXPECT_DOUBLE_EQ(e.devreden, 3499.75);
    ASSERT_EQ(e.satirlar.size(), 4);
    EXPECT_EQ(e.satirlar[1].islemId, 4) << "one date in the order of saving";
    EXPECT_EQ(e.satirlar[2].islemId, 5);
    EXPECT_DOUBLE_EQ(e.kapanis, 2483.5);
    // Because the range ends today, the statement's closing balance equals the window's overall
    // balance.
    EXPECT_EQ(w->Lbl_BorcAlacak->text(), "Alacağınız : 2.483,50 ₺");
    // The space in the company name becomes an underscore in the file name; the dot is kept.
    EXPECT_EQ(EkstreDosyaAdi(e, "pdf"), "Ekstre_Ada_Ltd._" + D(bas_) + "_" + D(kToday) + ".pdf");
}

TEST_F(ExportTest, PdfReadsBackWithFiguresRunningBalanceAndTotals) {
    auto w = Ready();
    // The answer has no extension, so the file is read back as ekstre.pdf.
    answer_ = dir_.filePath("ekstre");  // the extension is added
    w->P_EkstrePdf->trigger();
    ASSERT_EQ(asked_.size(), 3);
    EXPECT_TRUE(asked_[1].endsWith("/Ekstre_Ada_Ltd._" + D(bas_) + "_" + D(kToday) + ".pdf"));
    EXPECT_EQ(asked_[2], "PDF Dosyası (*.pdf)");
    EXPECT_EQ(w->LblUyari->text(), "Ekstre Kaydedildi.");
    ExpectStatementText(PdfText(dir_.filePath("ekstre.pdf")));
    const QString info = Run("pdfinfo", {dir_.filePath("ekstre.pdf")});
    // A4 is about 595 x 842 points. The pattern accepts 595 or 596 by 841 or 842 so small rounding
    // differences still match.
    EXPECT_TRUE(info.contains(
        QRegularExpression("Page size:\\s+59[56][.0-9]* x 84[12][.0-9]* pts \\(A4\\)")))
        << info.toStdString();
}

TEST_F(ExportTest, PrintGoesThroughThePrintDialogAndPrintsTheSameStatement) {
    auto w = Ready();
    const QString out = dir_.filePath("yazici.pdf");
    bool asked = false;
    // The handler stands in for the print dialog. Returning true with PDF output to a file makes
    // the printed statement readable with pdftotext.
    auto previous = SetPrintHandler([&](QPrinter* printer) {
        asked = true;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(out);
        return true;
    });
    w->P_EkstreYazdir->trigger();
    EXPECT_TRUE(asked);
    ExpectStatementText(PdfText(out));

    // Cancelling the dialog prints nothing.
    QFile::remove(out);
    // Returning false acts as a cancelled dialog, so no file may appear.
    SetPrintHandler([](QPrinter*) { return false; });
    w->P_EkstreYazdir->trigger();
    EXPECT_FALSE(QFile::exists(out));
    SetPrintHandler(std::move(previous));
}

TEST_F(ExportTest, LongStatementsGoOnNumberedPages) {
    // 150 extra collections of 1 each lower the closing balance from 2483,50 to 2333,50 and force
    // several pages.
    for (int i = 0; i < 150; ++i) AddPayment(100 + i, 1, 1, bas_.addDays(10), 1);
    auto w = Ready();
    answer_ = dir_.filePath("uzun.pdf");
    w->P_EkstrePdf->trigger();
    const QString text = PdfText(answer_);
    const QString pages = Run("pdfinfo", {answer_});
    const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(pages);
    ASSERT_TRUE(m.hasMatch()) << pages.toStdString();
    const int n = m.captured(1).toInt();
    EXPECT_GE(n, 2);
    for (int i = 1; i <= n; ++i)
        EXPECT_TRUE(Lines(text).contains(QString("Sayfa %1 / %2").arg(i).arg(n))) << i;
    // Each page repeats the column titles, so the number of title lines must equal the page count.
    int headers = 0;
    for (const QString& l : Lines(text))
        if (l.startsWith("Tarih İşlem Fatura No Ödeme Türü Not Borç Alacak Bakiye")) ++headers;
    EXPECT_EQ(headers, n) << "the table's titles on every page";
    EXPECT_TRUE(Lines(text).contains("Kapanış Bakiyesi : 2.333,50 ₺ (Borçlu)"));
}

TEST_F(ExportTest, ExcelWorkbookHasRealDatesNumbersAndSums) {
    auto w = Ready();
    answer_ = dir_.filePath("ekstre.xlsx");
    w->P_EkstreExcel->trigger();
    EXPECT_EQ(w->LblUyari->text(), "Ekstre Kaydedildi.");
    EXPECT_TRUE(asked_.value(1).endsWith(".xlsx"));
    // Writes each cell's value, Python type name and number format as JSON. Datetimes are turned
    // into dd.mm.yyyy strings to compare with D(). Without data_only, openpyxl returns formulas as
    // their "=" text.
    const QString script = QStringLiteral(R"(
import json, sys, datetime, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
fs = openpyxl.load_workbook(sys.argv[1], data_only=False).active
out = []
for row, frow in zip(ws.iter_rows(), fs.iter_rows()):
    cells = []
    for c in row:
        v = c.value
        kind = type(v).__name__
        if isinstance(v, datetime.datetime): v = v.strftime('%d.%m.%Y')
        cells.append({'v': v, 't': kind, 'f': c.number_format})
    out.append(cells)
print(json.dumps(out))
)");
    const QString json = Run(Python(), {"-c", script, answer_});
    const QJsonArray rows = QJsonDocument::fromJson(json.toUtf8()).array();
    ASSERT_FALSE(rows.isEmpty()) << json.toStdString();
    auto cell = [&](int r, int c) { return rows[r].toArray()[c].toObject(); };
    // No break, so the last row starting with "Tarih" is the table header.
    int head = -1;
    for (int r = 0; r < rows.size(); ++r)
        if (cell(r, 0)["v"].toString() == "Tarih") head = r;
    ASSERT_GE(head, 0);
    EXPECT_EQ(cell(head, 7)["v"].toString(), "Bakiye");
    // Carried-over balance, then the movements: real dates, real numbers.
    EXPECT_EQ(cell(head + 1, 1)["v"].toString(), "Devreden Bakiye");
    EXPECT_DOUBLE_EQ(cell(head + 1, 7)["v"].toDouble(), 3499.75);
    EXPECT_EQ(cell(head + 2, 0)["t"].toString(), "datetime");
    EXPECT_EQ(cell(head + 2, 0)["v"].toString(), D(bas_));
    EXPECT_EQ(cell(head + 2, 5)["t"].toString(), "float");
    EXPECT_DOUBLE_EQ(cell(head + 2, 5)["v"].toDouble(), 1234.5);
    EXPECT_TRUE(cell(head + 2, 5)["f"].toString().contains("₺"));
    EXPECT_TRUE(cell(head + 2, 5)["f"].toString().startsWith("#,##0.00"));
    const double balances[] = {4734.25, 2734.25, 2433.5, 2483.5};
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(cell(head + 2 + i, 7)["v"].toDouble(), balances[i]) << i;
    EXPECT_EQ(cell(head + 3, 3)["v"].toString(), "Kredi Kartı");
    EXPECT_DOUBLE_EQ(cell(head + 3, 6)["v"].toDouble(), 2000);
    // The totals are sums the spreadsheet keeps up.
    const int totals = head + 6;
    EXPECT_EQ(cell(totals, 1)["v"].toString(), "Toplam");
    EXPECT_EQ(cell(totals, 5)["v"].toString(),
              QString("=SUM(F%1:F%2)").arg(head + 3).arg(head + 6));
    EXPECT_EQ(cell(totals, 6)["v"].toString(),
              QString("=SUM(G%1:G%2)").arg(head + 3).arg(head + 6));
    // One row lies between the totals and the closing balance, which is also a formula.
    EXPECT_EQ(cell(totals + 2, 1)["v"].toString(), "Kapanış Bakiyesi");
    EXPECT_TRUE(cell(totals + 2, 7)["v"].toString().startsWith("="));

    // The cached results, as a reader without a calculation engine sees them.
    const QString cached =
        Run(Python(),
            {"-c",
             QStringLiteral("import sys, openpyxl\n"
                            "ws = openpyxl.load_workbook(sys.argv[1], data_only=True).active\n"
                            "print([c.value for c in ws[%1]][5:7], [c.value for c in ws[%2]][7])\n")
                 .arg(totals + 1)
                 .arg(totals + 3),
             answer_});
    EXPECT_EQ(cached.trimmed(), "[1284.5, 2300.75] 2483.5");
}

TEST_F(ExportTest, NoCompanyOrACancelledDialogWritesNothing) {
    // With no company chosen, the PDF export only warns and never opens the save dialog.
    auto w = Open();
    w->P_EkstrePdf->trigger();
    EXPECT_EQ(w->LblUyari->text(), "Firma Seçiniz!");
    EXPECT_TRUE(asked_.isEmpty());
    Choose(w->ComboFirma, "Ada Ltd. (1)");
    w->LblUyari->clear();
    // An empty answer acts as a cancelled dialog. The dialog is still asked once (three strings),
    // but no warning appears and nothing is written.
    answer_.clear();
    w->P_EkstreExcel->trigger();
    EXPECT_EQ(asked_.size(), 3);
    EXPECT_EQ(w->LblUyari->text(), "");
    EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

}  // namespace
