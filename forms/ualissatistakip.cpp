/*
 * Builds the company account statement window on top of TCariPencere. It adds a panel with the
 * chosen company's read-only contact fields and balance, and a statement button with a PDF, Excel
 * or print menu. Choosing a company goes through the hidden BtnFirmaDetayGetir, which fills the
 * contacts and then reruns the movement query for the date range. Every statement output first
 * passes EkstreHazirla, which needs a company and a valid range, then renders the same Ekstre.
 */
#include "forms/ualissatistakip.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "data/frmdata.h"
#include "data/oturum.h"
#include "forms/carihesap.h"
#include "forms/ekstre.h"
#include "forms/ekstreyaz.h"
#include "ui/dateedit.h"
#include "ui/enterchain.h"
#include "ui/filedialogs.h"

namespace tavlora {

namespace {

// Columns of the movement list. The last three keys get no title, and two of them are named again
// as the type and invoice fields of the list. A scroll bar appears beyond 7 rows after a query or
// resize.
HareketListesi::Ayar HesapListesi() {
    HareketListesi::Ayar a;
    a.gridName = QStringLiteral("GridHareket");
    a.emptyName = QStringLiteral("Lbl_HareketYok");
    a.emptyText = QStringLiteral("Hesap Hareketi Bulunamadı.");
    a.kolonlar = {
        {QStringLiteral("TARIH"), QStringLiteral("Tarih"), Qt::AlignCenter, 100},
        {QStringLiteral("DURUM"), QStringLiteral("Durum"), Qt::AlignLeft, 130},
        {QStringLiteral("FATURA_NO"), QStringLiteral("Fatura No"), Qt::AlignLeft, 120},
        {QStringLiteral("TUTAR"), QStringLiteral("Tutar"), Qt::AlignRight, 120, true},
        {QStringLiteral("ODEME_TURU"), QStringLiteral("Ödeme Türü"), Qt::AlignLeft, 120},
        {QStringLiteral("NOT_"), QStringLiteral("Not"), Qt::AlignLeft, 370},
        {QStringLiteral("ISLEM_ID"), {}},
        {QStringLiteral("TUR"), {}},
        {QStringLiteral("FATURA"), {}},
    };
    a.scrollAfterQuery = 7;
    a.scrollAfterResize = 7;
    a.turField = QStringLiteral("TUR");
    a.faturaField = QStringLiteral("FATURA");
    return a;
}

// Disabled fields only display what BtnFirmaDetayGetirClick loads; the user cannot edit them.
QLineEdit* KilitliAlan(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setEnabled(false);
    return e;
}

}  // namespace

FrmAlisSatisTakip::FrmAlisSatisTakip(QWidget* parent)
    : TCariPencere(QStringLiteral("FrmAlisSatisTakip"), QStringLiteral("Firma Hesap Hareketleri"),
                   HesapListesi(), parent) {
    sGroupBox2 = new QGroupBox(Content());
    sGroupBox2->setObjectName(QStringLiteral("sGroupBox2"));
    sGroupBox2->setFixedHeight(158);
    // Index 0 puts the company panel above whatever the base window already placed in its layout.
    Yerlesim()->insertWidget(0, sGroupBox2);
    auto* grid = new QGridLayout(sGroupBox2);
    grid->setContentsMargins(6, 4, 6, 4);

    ComboFirma->setFixedSize(889, 52);
    QFont comboFont = ComboFirma->font();
    comboFont.setPixelSize(24);
    ComboFirma->setFont(comboFont);
    auto* firmaLabel = AlanEtiketi(QStringLiteral("Firma : "), ComboFirma, sGroupBox2);
    QFont labelFont = firmaLabel->font();
    labelFont.setPixelSize(21);
    firmaLabel->setFont(labelFont);
    E_Yetkili = KilitliAlan("E_Yetkili", sGroupBox2);
    E_Tel = KilitliAlan("E_Tel", sGroupBox2);
    E_Mail = KilitliAlan("E_Mail", sGroupBox2);
    E_Not = KilitliAlan("E_Not", sGroupBox2);
    E_Not->setFixedWidth(484);
    QFont balanceFont = labelFont;
    balanceFont.setBold(true);
    Lbl_BorcAlacak->setFont(balanceFont);

    grid->addWidget(firmaLabel, 0, 0);
    // Rows 0 to 3 of the grid: the company spans columns 1 to 3, and the balance label spans rows
    // 2 and 3 in columns 2 and 3.
    grid->addWidget(ComboFirma, 0, 1, 1, 3);
    grid->addWidget(AlanEtiketi(QStringLiteral("Yetkili Adı : "), E_Yetkili, sGroupBox2), 1, 0);
    grid->addWidget(E_Yetkili, 1, 1);
    grid->addWidget(AlanEtiketi(QStringLiteral("Telefon No : "), E_Tel, sGroupBox2), 1, 2);
    grid->addWidget(E_Tel, 1, 3);
    grid->addWidget(AlanEtiketi(QStringLiteral("E-Mail : "), E_Mail, sGroupBox2), 2, 0);
    grid->addWidget(E_Mail, 2, 1);
    grid->addWidget(AlanEtiketi(QStringLiteral("Not : "), E_Not, sGroupBox2), 3, 0);
    grid->addWidget(E_Not, 3, 1, 1, 2);
    grid->addWidget(Lbl_BorcAlacak, 2, 2, 2, 2);

    BtnEkstre = new QPushButton(QStringLiteral("Ekstre"));
    BtnEkstre->setObjectName(QStringLiteral("BtnEkstre"));
    BtnEkstre->setAutoDefault(false);
    PopupEkstre = new QMenu(BtnEkstre);
    PopupEkstre->setObjectName(QStringLiteral("PopupEkstre"));
    P_EkstrePdf = PopupEkstre->addAction(QStringLiteral("PDF Olarak Kaydet"));
    P_EkstrePdf->setObjectName(QStringLiteral("P_EkstrePdf"));
    P_EkstreExcel = PopupEkstre->addAction(QStringLiteral("Excel Olarak Kaydet"));
    P_EkstreExcel->setObjectName(QStringLiteral("P_EkstreExcel"));
    P_EkstreYazdir = PopupEkstre->addAction(QStringLiteral("Yazdır"));
    P_EkstreYazdir->setObjectName(QStringLiteral("P_EkstreYazdir"));
    BtnEkstre->setMenu(PopupEkstre);
    ListeButonu(BtnEkstre);

    // E_ID and the two hidden buttons are never shown; they hold the chosen company id and are
    // triggered by code through their clicked signals.
    E_ID = new QLineEdit(this);
    E_ID->setObjectName(QStringLiteral("E_ID"));
    E_ID->setVisible(false);
    BtnFirmaDetayGetir = new QPushButton(this);
    BtnFirmaDetayGetir->setObjectName(QStringLiteral("BtnFirmaDetayGetir"));
    BtnFirmaDetayGetir->setVisible(false);
    BtnHareketSorgula = new QPushButton(this);
    BtnHareketSorgula->setObjectName(QStringLiteral("BtnHareketSorgula"));
    BtnHareketSorgula->setVisible(false);

    auto* chain = new EnterChain(this);
    // Enter moves from the start date to the end date and then runs the query.
    chain->Chain({DateBas, DateBit}, [this] { BtnSorgulaClick(); });
    connect(BtnFirmaDetayGetir, &QPushButton::clicked, this, [this] { BtnFirmaDetayGetirClick(); });
    connect(BtnHareketSorgula, &QPushButton::clicked, this, [this] { BtnHareketSorgulaClick(); });
    connect(P_EkstrePdf, &QAction::triggered, this, [this] { P_EkstrePdfClick(); });
    connect(P_EkstreExcel, &QAction::triggered, this, [this] { P_EkstreExcelClick(); });
    connect(P_EkstreYazdir, &QAction::triggered, this, [this] { P_EkstreYazdirClick(); });
}

// FirmaBul finds the company from E_ID using this column list. After the contacts are filled, the
// movement list is reloaded for the new company.
void FrmAlisSatisTakip::BtnFirmaDetayGetirClick() {
    const Query& q = FirmaBul(
        QStringLiteral("  F.T_MAIL, F.T_YETKILIADI, F.T_TEL, F.T_NOT,F.T_FIRMAID,B.KALAN "), E_ID);
    auto text = [&](const char* f) { return q.FieldByName(QString::fromLatin1(f)).AsString(); };
    E_Mail->setText(text("T_MAIL"));
    E_Yetkili->setText(text("T_YETKILIADI"));
    E_Tel->setText(text("T_TEL"));
    E_Not->setText(text("T_NOT"));
    BtnSorgulaClick();
}

void FrmAlisSatisTakip::BtnHareketSorgulaClick() {
    // A date that is not whole leaves the list as it was.
    if (!AralikGecerli()) return;
    // Runs on UniBosta, and Liste->SorguSonrasi then rebuilds the grid from that open result.
    Query& q = Data()->UniBosta;
    q.Close();
    q.Clear();
    HareketSorgusu(q, Oturum.HesapID, E_ID->text(), DateBas->Date(), DateBit->Date(), false);
    q.Open();
    Liste->SorguSonrasi();
}

// Checks in order: company first, which focuses the combo, then the range. EkstreOku runs only
// when both pass, so the caller gets a filled statement or false.
bool FrmAlisSatisTakip::EkstreHazirla(Ekstre& ekstre) {
    if (E_ID->text().isEmpty()) {
        UyariGoster(this, QStringLiteral("Firma Seçiniz!"), 1);
        ComboFirma->setFocus();
        return false;
    }
    if (!AralikGecerli()) return false;
    ekstre = EkstreOku(Oturum.HesapID, E_ID->text().toLongLong(), DateBas->Date(), DateBit->Date());
    return true;
}

// Proposes the generated file name in the Documents folder. A cancelled dialog returns an empty
// path and writes nothing. The extension is appended only when missing, ignoring case: "ekstre"
// becomes "ekstre.pdf", while "ekstre.PDF" is kept.
void FrmAlisSatisTakip::EkstreKaydet(const QString& extension, const QString& filter,
                                     QString (*write)(const Ekstre&, const QString&)) {
    Ekstre e;
    if (!EkstreHazirla(e)) return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = KayitYoluSor(this, QStringLiteral("Ekstreyi Kaydet"),
                                QDir(folder).filePath(EkstreDosyaAdi(e, extension)), filter);
    if (path.isEmpty()) return;
    if (!path.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
        path += QLatin1Char('.') + extension;
    // The writer returns an empty text on success and a reason otherwise; only success or failure
    // is shown.
    if (write(e, path).isEmpty())
        UyariGoster(this, QStringLiteral("Ekstre Kaydedildi."), 0);
    else
        UyariGoster(this, QStringLiteral("Ekstre Kaydedilemedi!"), 1);
}

void FrmAlisSatisTakip::P_EkstrePdfClick() {
    EkstreKaydet(QStringLiteral("pdf"), QStringLiteral("PDF Dosyası (*.pdf)"), EkstrePdfYaz);
}

void FrmAlisSatisTakip::P_EkstreExcelClick() {
    EkstreKaydet(QStringLiteral("xlsx"), QStringLiteral("Excel Çalışma Kitabı (*.xlsx)"),
                 EkstreXlsxYaz);
}

// The document name reuses the statement's file name with a pdf extension. A cancelled printer
// dialog stops without a message.
void FrmAlisSatisTakip::P_EkstreYazdirClick() {
    Ekstre e;
    if (!EkstreHazirla(e)) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(EkstreDosyaAdi(e, QStringLiteral("pdf")));
    if (!YaziciSor(this, &printer)) return;
    if (EkstreCiz(e, &printer))
        UyariGoster(this, QStringLiteral("Ekstre Yazıcıya Gönderildi."), 0);
    else
        UyariGoster(this, QStringLiteral("Ekstre Yazdırılamadı!"), 1);
}

}  // namespace tavlora
