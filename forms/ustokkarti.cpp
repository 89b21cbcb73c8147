/*
 * Manages the account's products on the master-data base window: a list of OS_URUN rows and an
 * entry panel to add or edit one. The base drives the list through the ListSpec and the
 * ListeSorgusu, SatirSorgusu and SatirYukle overrides. Saving hands SaveSteps to KayitAkisi. There
 * the check query on UniSQL must come before Yaz, which reads its row and writes through
 * UniGonder. Units are stored as codes and shown as names through birimAdlari_, which the
 * constructor reads after filling the unit combo.
 */
#include "forms/ustokkarti.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/frmdata.h"
#include "data/oturum.h"
#include "data/textsearch.h"
#include "ui/enterchain.h"
#include "ui/fieldlength.h"
#include "ui/numbers.h"

namespace tavlora {

namespace {

// T_URUNID and T_AKTIF are listed without a heading. The two price columns go through ParaHucre.
// savedFields pairs the columns that Yaz writes with their labels.
TMasterDataWindow::ListSpec UrunListesi() {
    TMasterDataWindow::ListSpec s;
    s.table = QStringLiteral("OS_URUN");
    s.idField = QStringLiteral("T_URUNID");
    s.nameField = QStringLiteral("T_URUN_ADI");
    s.gridName = QStringLiteral("Grid_Urun");
    s.emptyName = QStringLiteral("Lbl_UrunYok");
    s.emptyText = QStringLiteral("Ürün Bulunamadı.");
    s.groupTitle = QStringLiteral("Kayıtlı Ürünleriniz");
    s.searchName = QStringLiteral("E_UrunAra");
    s.searchLabel = QStringLiteral("Ürün Ara : ");
    s.fetchName = QStringLiteral("BtnUrunGetir");
    s.popupName = QStringLiteral("PopupUrun");
    s.activatedSuffix = QStringLiteral(" Ürün Aktif Edildi.");
    s.deactivatedSuffix = QStringLiteral(" Ürün Pasif Edildi.");
    s.columns = {
        {QStringLiteral("T_URUNID"), {}},
        {QStringLiteral("T_URUN_ADI"), QStringLiteral("Ürün Adı"), Qt::AlignLeft, 300},
        {QStringLiteral("T_BIRIMI"), QStringLiteral("Birimi"), Qt::AlignLeft, 100},
        {QStringLiteral("T_KDVORAN"), QStringLiteral("Kdv Oran"), Qt::AlignHCenter, 80},
        {QStringLiteral("T_SON_ALIS"), QStringLiteral("Son Alış Fiyat"), Qt::AlignRight, 120,
         ParaHucre},
        {QStringLiteral("T_SON_SATIS"), QStringLiteral("Son Satış Fiyat"), Qt::AlignRight, 120,
         ParaHucre},
        {QStringLiteral("T_NOT"), QStringLiteral("Not"), Qt::AlignLeft, 230},
        {QStringLiteral("T_AKTIF"), {}},
    };
    s.savedFields = {
        {QStringLiteral("T_URUN_ADI"), QStringLiteral("Ürün Adı")},
        {QStringLiteral("T_BIRIMI"), QStringLiteral("Birimi")},
        {QStringLiteral("T_KDVORAN"), QStringLiteral("KDV Oranı")},
        {QStringLiteral("T_NOT"), QStringLiteral("Not")},
    };
    return s;
}

// The lengths of the OS_URUN columns the entry fields are saved into.
constexpr int kUrunAdiUzunlugu = 150;
constexpr int kNotUzunlugu = 500;

}  // namespace

// Each place call puts its label at grid column column*2 and the control at column*2+1. Column 1
// therefore fills grid columns 2 and 3, and the button row spans all four.
FrmStokKarti::FrmStokKarti(QWidget* parent)
    : TMasterDataWindow(QStringLiteral("FrmStokKarti"), UrunListesi(), parent) {
    auto* grid = new QGridLayout(EntryPanel());
    grid->setContentsMargins(0, 0, 0, 0);
    auto place = [&](QWidget* control, const char* name, const QString& label, int row,
                     int column) {
        control->setObjectName(QString::fromLatin1(name));
        auto* l = new QLabel(label, EntryPanel());
        l->setBuddy(control);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, column * 2);
        grid->addWidget(control, row, column * 2 + 1);
    };
    E_Adi = new QLineEdit(EntryPanel());
    ComboBirim = new QComboBox(EntryPanel());
    ComboKdvOran = new QComboBox(EntryPanel());
    E_SonAlisFiyat = new QLineEdit(EntryPanel());
    E_SonSatisFiyat = new QLineEdit(EntryPanel());
    E_Not = new QLineEdit(EntryPanel());
    place(E_Adi, "E_Adi", QStringLiteral("Ürün Adı : "), 0, 0);
    place(ComboBirim, "ComboBirim", QStringLiteral("Birimi : "), 1, 0);
    place(ComboKdvOran, "ComboKdvOran", QStringLiteral("KDV Oranı : "), 2, 0);
    place(E_SonAlisFiyat, "E_SonAlisFiyat", QStringLiteral("Son Alış Fiyat : "), 0, 1);
    place(E_SonSatisFiyat, "E_SonSatisFiyat", QStringLiteral("Son Satış Fiyat : "), 1, 1);
    place(E_Not, "E_Not", QStringLiteral("Not : "), 2, 1);
    LimitLength(E_Adi, kUrunAdiUzunlugu);
    LimitLength(E_Not, kNotUzunlugu);
    // The prices are only shown: SatirYukle fills them from the list, and Yaz never writes them.
    for (QLineEdit* price : {E_SonAlisFiyat, E_SonSatisFiyat}) {
        price->setEnabled(false);
        price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnVazgec);
    buttons->addWidget(BtnKaydet);
    grid->addLayout(buttons, 3, 0, 1, 4);

    // The disabled price fields are left out of the chain, so Enter on the note saves.
    Chain()->Chain({E_Adi, ComboBirim, ComboKdvOran, E_Not}, [this] { BtnKaydetClick(); });
    connect(BtnKaydet, &QPushButton::clicked, this, [this] { BtnKaydetClick(); });
    connect(BtnVazgec, &QPushButton::clicked, this, [this] { BtnVazgecClick(); });

    // FormCreate: the two code lists, nothing chosen.
    KodListesiDoldur(ComboBirim, QStringLiteral("STOKBIRIM"));
    KodListesiDoldur(ComboKdvOran, QStringLiteral("KDVORANI"));
    BirimAdlariniOku();
}

// Unlike KodListesiDoldur this reads inactive units too, so a product whose unit is no longer
// offered still shows its name in the grid and in SatirYukle.
void FrmStokKarti::BirimAdlariniOku() {
    Query& q = Data()->UniSQL;
    q.Close();
    q.Clear();
    q.Add(QStringLiteral("   SELECT B.T_KOD, B.T_KODADI FROM OS_GENELKOD B "));
    q.Add(QStringLiteral("    WHERE B.T_HESAPID = '-7'"));
    q.Add(QStringLiteral("    AND B.T_EKRAN = 'STOKBIRIM'"));
    q.Open();
    birimAdlari_.clear();
    for (q.First(); !q.Eof(); q.Next())
        birimAdlari_.insert(q.FieldByName(QStringLiteral("T_KOD")).AsInteger(),
                            q.FieldByName(QStringLiteral("T_KODADI")).AsString());
    // A copy: the grid model outlives the window.
    SutunBicimi(QStringLiteral("T_BIRIMI"), [names = birimAdlari_](const QVariant& code) {
        // A null code shows as empty text.
        return code.isNull() ? QString() : names.value(code.toLongLong());
    });
}

// Fills the combo with the active names of one list, in the order the server returns them. The
// combo is cleared first so a refill does not add duplicates. It ends with nothing chosen, so each
// entry starts empty. The list name is pasted into the SQL text; callers pass fixed names.
void FrmStokKarti::KodListesiDoldur(QComboBox* combo, const QString& list) {
    Query& q = Data()->UniSQL;
    q.Close();
    q.Clear();
    q.Add(QStringLiteral("   SELECT B.T_KODADI FROM OS_GENELKOD B "));
    q.Add(QStringLiteral("    WHERE B.T_HESAPID = '-7'"));
    q.Add(QStringLiteral("    AND B.T_AKTIF = 1 "));
    q.Add(QStringLiteral("    AND B.T_EKRAN = '%1'").arg(list));
    q.Add(QStringLiteral("  "));
    q.Open();
    combo->clear();
    for (q.First(); !q.Eof(); q.Next())
        combo->addItem(q.FieldByName(QStringLiteral("T_KODADI")).AsString());
    combo->setCurrentIndex(-1);
}

// The base's activation runs first, then the product list is fetched again each time the window is
// activated.
void FrmStokKarti::FormActivate() {
    TMasterDataWindow::FormActivate();
    BtnUrunGetirClick();
}

namespace {
// The list's head: its columns and the account filter. The unit is its code;
// the window shows its name.
void UrunSecimi(Query& q) {
    // NVL turns missing prices into 0, so SatirYukle always has a number to format. The account id
    // is written into the text as a number.
    q.Add(QStringLiteral(" SELECT "));
    q.Add(QStringLiteral(
        "  U.T_URUNID,U.T_URUN_ADI,U.T_BIRIMI,U.T_KDVORAN,NVL(U.T_SON_ALIS,0)T_SON_ALIS "
        ",NVL(U.T_SON_SATIS,0)T_SON_SATIS,U.T_NOT,U.T_AKTIF "));
    q.Add(QStringLiteral("   FROM OS_URUN U   "));
    q.Add(QStringLiteral("  WHERE U.T_HESAPID  = ") + QString::number(Oturum.HesapID));
}
}  // namespace

// The list head narrowed to the one product bound as :ID.
void FrmStokKarti::SatirSorgusu(Query& q) {
    UrunSecimi(q);
    q.Add(QStringLiteral("   AND U.T_URUNID = :ID "));
}

// The checkbox limits the list to active products. A non-empty search adds a contains condition on
// the name with its bound value. The list is always sorted by name.
void FrmStokKarti::ListeSorgusu(Query& q) {
    UrunSecimi(q);
    if (CheckAktifleriGoster->isChecked()) q.Add(QStringLiteral("   AND U.T_AKTIF = 1 "));
    if (!E_Ara->text().isEmpty()) {
        q.Add(QStringLiteral("   AND ") +
              IcerirKosulu(QStringLiteral("U.T_URUN_ADI"), QStringLiteral("ARA")));
        q.Bind(QStringLiteral("ARA"), AramaDegeri(E_Ara->text()));
    }
    q.Add(QStringLiteral(" ORDER BY  U.T_URUN_ADI ASC"));
}

// The unit code is turned into its name and matched exactly, case included. A unit missing from
// the active list leaves nothing chosen, so the save's unit check stops until one is picked.
// Prices are read and written back through TutarOku and TutarYaz. A loaded product's name is
// locked and the window switches to save mode.
void FrmStokKarti::SatirYukle(Query& list) {
    E_ID->setText(list.FieldByName(QStringLiteral("T_URUNID")).AsString());
    E_Adi->setText(list.FieldByName(QStringLiteral("T_URUN_ADI")).AsString());
    ComboBirim->setCurrentIndex(ComboBirim->findText(
        birimAdlari_.value(list.FieldByName(QStringLiteral("T_BIRIMI")).AsInteger()),
        Qt::MatchExactly | Qt::MatchCaseSensitive));
    ComboKdvOran->setCurrentIndex(
        ComboKdvOran->findText(list.FieldByName(QStringLiteral("T_KDVORAN")).AsString(),
                               Qt::MatchExactly | Qt::MatchCaseSensitive));
    E_SonAlisFiyat->setText(
        TutarYaz(TutarOku(list.FieldByName(QStringLiteral("T_SON_ALIS")).AsString())));
    E_SonSatisFiyat->setText(
        TutarYaz(TutarOku(list.FieldByName(QStringLiteral("T_SON_SATIS")).AsString())));
    E_Not->setText(list.FieldByName(QStringLiteral("T_NOT")).AsString());
    E_Adi->setEnabled(false);
    KaydetModu(true);
}

// Returns one row for the account. NEWURUNID is the highest product id plus one, or 1 when there
// are no products; a highest id of 17 gives 18. URUN_ADIVARMI counts other products with this
// name; leaving out :ID keeps an update from counting its own row. URUN_ID carries the unit code
// of the chosen name.
void FrmStokKarti::KontrolSorgusu() {
    Query& q = Data()->UniSQL;
    q.Close();
    q.Clear();
    q.Add(QStringLiteral(" SELECT "));
    q.Add(QStringLiteral(
        " NVL((SELECT MAX(F.T_URUNID)+1 FROM OS_URUN F WHERE F.T_HESAPID = H.T_HESAPID),1) "
        "NEWURUNID, "));
    q.Add(QStringLiteral(
        " (SELECT COUNT(FF.T_URUNID) FROM OS_URUN FF WHERE FF.T_HESAPID = H.T_HESAPID AND "
        "FF.T_URUNID <> :ID AND FF.T_URUN_ADI =:ADI ) URUN_ADIVARMI, "));
    q.Add(QStringLiteral(
        " (SELECT B.T_KOD FROM OS_GENELKOD B WHERE B.T_HESAPID = '-7' AND B.T_EKRAN = "
        "'STOKBIRIM' AND B.T_KODADI =:BIRIM ) URUN_ID "));
    q.Add(QStringLiteral(" FROM OS_HESAP H "));
    q.Add(QStringLiteral(" WHERE H.T_HESAPID  = ") + QString::number(Oturum.HesapID));
    q.Bind(QStringLiteral("ID"), E_ID->text());
    q.Bind(QStringLiteral("ADI"), E_Adi->text());
    q.Bind(QStringLiteral("BIRIM"), ComboBirim->currentText());
    q.Open();
}

// Runs through steps.nameTaken when the check finds the name on another product.
void FrmStokKarti::AdHatasi() {
    Uyari(QStringLiteral("Ürün Adı Daha Önceden Kaydedilmiş!"), 1);
    // A loaded product's name cannot take the focus; the list is the next best place.
    if (E_Adi->isEnabled())
        E_Adi->setFocus();
    else
        E_Ara->setFocus();
}

// Name, unit and VAT rate are checked in that order; the first empty one warns, takes focus and
// stops the save. The remaining steps go to KayitAkisi. check runs KontrolSorgusu, whose count
// column nameCountField names, and write runs Yaz, which reads that same UniSQL row.
void FrmStokKarti::BtnKaydetClick() {
    if (E_Adi->text().isEmpty()) {
        Uyari(QStringLiteral("Ürün Adı Boş Olamaz!"), 1);
        E_Adi->setFocus();
        return;
    }
    if (ComboBirim->currentText().isEmpty()) {
        Uyari(QStringLiteral("Ürünün Birimini Seçiniz!"), 1);
        ComboBirim->setFocus();
        return;
    }
    if (ComboKdvOran->currentText().isEmpty()) {
        Uyari(QStringLiteral("Ürünün Kdv Oranını Seçiniz!"), 1);
        ComboKdvOran->setFocus();
        return;
    }
    SaveSteps steps;
    steps.check = [this] { KontrolSorgusu(); };
    steps.nameCountField = QStringLiteral("URUN_ADIVARMI");
    steps.write = [this](bool insert) { Yaz(insert); };
    steps.nameTaken = [this] { AdHatasi(); };
    steps.savedSuffix = QStringLiteral(" Ürün Bilgisi Kaydedildi.");
    steps.updatedSuffix = QStringLiteral(" Ürün Bilgisi Güncellendi.");
    steps.clear = [this] { BtnVazgecClick(); };
    steps.name = E_Adi;
    KayitAkisi(steps);
}

// Reads KontrolSorgusu's row on UniSQL, so no other UniSQL query may run between the check and
// this write. An insert takes NEWURUNID and the session user. An update matches the account and
// E_ID. Both bind the unit code from URUN_ID and the VAT rate as the shown text.
void FrmStokKarti::Yaz(bool insert) {
    const Query& check = Data()->UniSQL;
    Query& g = Data()->UniGonder;
    g.Close();
    g.Clear();
    if (insert) {
        g.Add(QStringLiteral(
            " INSERT INTO OS_URUN (T_HESAPID,T_URUNID,T_URUN_ADI,T_BIRIMI,T_KDVORAN,T_NOT,"
            "T_CREATEUSER) "));
        g.Add(QStringLiteral("values(:HESAPID,:URUNID,:ADI,:BIRIMI,:KDV,:NOTT,:CUSER )"));
        g.Bind(QStringLiteral("HESAPID"), Oturum.HesapID);
        g.Bind(QStringLiteral("URUNID"),
               check.FieldByName(QStringLiteral("NEWURUNID")).AsInteger());
        g.Bind(QStringLiteral("CUSER"), Oturum.KullaniciID);
    } else {
        g.Add(QStringLiteral("UPDATE OS_URUN SET T_URUN_ADI  = :ADI"));
        g.Add(QStringLiteral(" ,T_BIRIMI  = :BIRIMI"));
        g.Add(QStringLiteral(" ,T_KDVORAN  = :KDV"));
        g.Add(QStringLiteral(" ,T_NOT  = :NOTT"));
        g.Add(QStringLiteral(" WHERE T_HESAPID ='") + QString::number(Oturum.HesapID) +
              QStringLiteral("'"));
        g.Add(QStringLiteral(" AND T_URUNID =:ID"));
        g.Bind(QStringLiteral("ID"), E_ID->text());
    }
    g.Bind(QStringLiteral("ADI"), E_Adi->text());
    g.Bind(QStringLiteral("BIRIMI"), check.FieldByName(QStringLiteral("URUN_ID")).AsInteger());
    g.Bind(QStringLiteral("KDV"), ComboKdvOran->currentText());
    g.Bind(QStringLiteral("NOTT"), E_Not->text());
    g.Execute();
}

// Returns to new-entry mode: every field is cleared, nothing is chosen in the combos and the name
// can be typed again. KayitAkisi also runs this as steps.clear after a save.
void FrmStokKarti::BtnVazgecClick() {
    KaydetModu(false);
    for (QLineEdit* e : {E_Adi, E_SonAlisFiyat, E_SonSatisFiyat, E_ID, E_Not}) e->clear();
    ComboBirim->setCurrentIndex(-1);
    ComboKdvOran->setCurrentIndex(-1);
    E_Adi->setEnabled(true);
}

}  // namespace tavlora
