/*
 * Records payments to suppliers and collections from customers, and lists the chosen company's
 * payments over a date range. The constructor adds an entry group above the base window's list,
 * with a document panel that only cheque and note kinds show. A save checks the fields, then runs
 * one transaction on the account: it locks the row, reads the next movement id and the kind's code
 * through UniSQL, inserts into OS_ODEME through UniGonder and writes the counter back. After the
 * save the list and the company's detail are fetched again. The list itself runs on UniBosta, so
 * it never disturbs the UniSQL row that the save reads.
 */
#include "forms/uodemeislemleri.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/accountlock.h"
#include "data/frmdata.h"
#include "data/oturum.h"
#include "data/transaction.h"
#include "forms/carihesap.h"
#include "forms/ustokkarti.h"
#include "ui/dateedit.h"
#include "ui/dialogs.h"
#include "ui/enterchain.h"
#include "ui/fieldlength.h"
#include "ui/inputfilters.h"
#include "ui/numbers.h"

namespace tavlora {

namespace {

// Column lengths of the saved edits (OS_ODEME).
constexpr int kNotUzunlugu = 500;

// The operation combo shows these two texts, and BtnKaydetClick saves kTahsilatYap as T_TUR 1 and
// anything else as 0. The CASE in OdemeListesiSorgusu turns 0 and 1 back into the same words, so a
// change to either text must be made in both places.
const QString kTedarikciyeOde = QStringLiteral("Tedarikçiye Öde");
const QString kTahsilatYap = QStringLiteral("Tahsilat Yap");

// A function-local static, so one hook is shared by every payment window. It is empty until
// SetAfterInsertHook sets it, and the save skips it while it is empty.
std::function<void()>& AfterInsertHook() {
    static std::function<void()> hook;
    return hook;
}

// Exact text match against the kind names from the code list. Only these two names open the
// document panel and make EvrakDolumu look at the document fields.
bool EvrakTuru(const QString& kind) {
    return kind == QStringLiteral("Çek") || kind == QStringLiteral("Senet");
}

// The list's columns with their headings, alignments and widths. T_EVRAKDOLUMU and T_TUR are
// selected by the list query but have no heading, and turField names T_TUR.
HareketListesi::Ayar OdemeListesi() {
    HareketListesi::Ayar a;
    a.gridName = QStringLiteral("Grid_Hareket");
    a.emptyName = QStringLiteral("Lbl_HareketYok");
    a.emptyText = QStringLiteral("Ödeme Hareketi Bulunamadı.");
    a.kolonlar = {
        {QStringLiteral("T_ODEMETAR"), QStringLiteral("Ödeme Tarihi"), Qt::AlignCenter, 100},
        {QStringLiteral("DURUM"), QStringLiteral("Durum"), Qt::AlignLeft, 130},
        {QStringLiteral("T_ODEMETUTAR"), QStringLiteral("Tutar"), Qt::AlignRight, 120, true},
        {QStringLiteral("ODEME_SEKLI"), QStringLiteral("Ödeme Şekli"), Qt::AlignCenter, 160},
        {QStringLiteral("T_NOT"), QStringLiteral("Not"), Qt::AlignLeft, 450},
        {QStringLiteral("T_EVRAKDOLUMU"), {}},
        {QStringLiteral("T_TUR"), {}},
    };
    a.scrollAfterQuery = 7;
    a.scrollAfterResize = 11;
    a.turField = QStringLiteral("T_TUR");
    return a;
}

// Payment kinds of the shared code list, in the server's order.
void OdemeTurleriYukle(QComboBox* combo) {
    // KodListesiDoldur clears and refills the combo, which would fire currentTextChanged and so
    // ComboOdemeTuruChange. Blocking the signals keeps the document panel hidden while the list
    // loads. The fill ends with nothing chosen.
    const QSignalBlocker quiet(combo);
    FrmStokKarti::KodListesiDoldur(combo, QStringLiteral("ODEMETURU"));
}

// The payment's id from the account's counter and the kind's code.
void IdVeKodSorgusu(const QString& kind) {
    // The result stays open on UniSQL for BtnKaydetClick to read, so no other UniSQL query may run
    // between this call and those reads. There is one row per account: the counter plus one, for
    // example a T_HARDID of 41 gives 42. Beside it is the code whose name equals the chosen kind.
    Query& q = Data()->UniSQL;
    q.Close();
    q.Clear();
    q.Add(QStringLiteral(" SELECT  H.T_HARDID+1 NEWHAREKETID, "));
    q.Add(QStringLiteral(
        " (SELECT G.T_KOD FROM OS_GENELKOD G WHERE G.T_HESAPID ='-7' AND G.T_EKRAN = "
        "'ODEMETURU'  AND G.T_KODADI = :ODEMETURU) ODEMETURU_ID "));
    q.Add(QStringLiteral(" FROM OS_HESAP H "));
    q.Add(QStringLiteral(" WHERE H.T_HESAPID  = ") + QString::number(Oturum.HesapID));
    q.Bind(QStringLiteral("ODEMETURU"), kind);
    q.Open();
}

// One OS_ODEME row. tur is 0 for a supplier payment and 1 for a collection. evrak is the 0 or 1
// from EvrakDolumu. id and odemeTuru are filled inside the transaction.
struct Odeme {
    qint64 id = 0;
    QString firmaId;
    int tur = 0;
    QDate tarih;
    qint64 odemeTuru = 0;
    double tutar = 0;
    int evrak = 0;
    QString aciklama;
};

// Runs on UniGonder so the UniSQL result it was built from stays readable. The row is always saved
// active (T_AKTIF 1), with the session's account and user.
void OdemeEkle(const Odeme& o) {
    Query& g = Data()->UniGonder;
    g.Close();
    g.Clear();
    g.Add(QStringLiteral(
        " INSERT INTO OS_ODEME (T_HESAPID,T_ODEMEID,T_FIRMAID,T_TUR,T_ODEMETAR,T_ODEMETURU,"
        "T_ODEMETUTAR,T_EVRAKDOLUMU,T_NOT,T_AKTIF,T_CREATEUSER) "));
    g.Add(QStringLiteral(
        "values(:HESAPID,:ODEMEID,:FIRMAID,:TUR,:ODEMETAR,:ODEMETURU,:ODEMETUTAR,:EVRAKDOLUMU,:NOT,"
        ":AKTIF,:CUSER)"));
    g.Bind(QStringLiteral("HESAPID"), Oturum.HesapID);
    g.Bind(QStringLiteral("ODEMEID"), o.id);
    g.Bind(QStringLiteral("FIRMAID"), o.firmaId);
    g.Bind(QStringLiteral("TUR"), o.tur);
    g.Bind(QStringLiteral("ODEMETAR"), o.tarih);
    g.Bind(QStringLiteral("ODEMETURU"), o.odemeTuru);
    g.Bind(QStringLiteral("ODEMETUTAR"), o.tutar);
    g.Bind(QStringLiteral("EVRAKDOLUMU"), o.evrak);
    g.Bind(QStringLiteral("NOT"), o.aciklama);
    g.Bind(QStringLiteral("AKTIF"), 1);
    g.Bind(QStringLiteral("CUSER"), Oturum.KullaniciID);
    g.Execute();
}

// Only builds the query and its bindings; the caller opens it. Both dates go in as dd.MM.yyyy text
// and are parsed back with the matching '%d.%m.%Y' format. BETWEEN keeps both end days. The LEFT
// JOIN keeps payments whose kind code has no name; their ODEME_SEKLI is then null.
void OdemeListesiSorgusu(Query& q, const QString& firmaId, const QDate& bas, const QDate& bit) {
    const QString tarih = QStringLiteral("dd.MM.yyyy");
    q.Add(QStringLiteral(" SELECT "));
    q.Add(QStringLiteral("    O.T_ODEMETAR,  "));
    q.Add(QStringLiteral(
        "    CASE WHEN O.T_TUR = 0 THEN 'Tedarikçiye Öde' WHEN O.T_TUR = 1 THEN 'Tahsilat Yap' END "
        "DURUM, "));
    q.Add(QStringLiteral("    O.T_ODEMETUTAR, "));
    q.Add(QStringLiteral("    G.T_KODADI ODEME_SEKLI, "));
    q.Add(QStringLiteral("    O.T_NOT,  "));
    q.Add(QStringLiteral("    O.T_EVRAKDOLUMU, "));
    q.Add(QStringLiteral("    O.T_TUR "));
    q.Add(QStringLiteral("    FROM OS_ODEME O "));
    q.Add(QStringLiteral(
        "     LEFT JOIN OS_GENELKOD G ON G.T_HESAPID = '-7' AND G.T_EKRAN ='ODEMETURU' AND G.T_KOD "
        "= O.T_ODEMETURU "));
    q.Add(QStringLiteral("      WHERE O.T_HESAPID = ") + QString::number(Oturum.HesapID));
    q.Add(QStringLiteral("      AND O.T_AKTIF = 1"));
    q.Add(QStringLiteral(" AND (O.T_ODEMETAR BETWEEN STR_TO_DATE(:BAS,'%d.%m.%Y')"));
    q.Add(QStringLiteral(" AND STR_TO_DATE(:BIT,'%d.%m.%Y') )"));
    q.Add(QStringLiteral("      AND O.T_FIRMAID = :FIRMAID"));
    // One date's payments in the order they were saved, newest first.
    q.Add(QStringLiteral(" ORDER BY O.T_ODEMETAR DESC, O.T_ODEMEID DESC "));
    q.Bind(QStringLiteral("BAS"), bas.toString(tarih));
    q.Bind(QStringLiteral("BIT"), bit.toString(tarih));
    q.Bind(QStringLiteral("FIRMAID"), firmaId);
}

}  // namespace

// Replaces the shared hook. Passing an empty function turns it off again.
void FrmOdemeIslemleri::SetAfterInsertHook(std::function<void()> hook) {
    AfterInsertHook() = std::move(hook);
}

// The entry group goes in at index 0 of the base layout, so it sits above the list. Its height of
// 146 is the same value ComboOdemeTuruChange restores when the panel is hidden. The operation
// combo starts with nothing chosen, so the first save check asks for a choice.
FrmOdemeIslemleri::FrmOdemeIslemleri(QWidget* parent)
    : TCariPencere(QStringLiteral("FrmOdemeIslemleri"), QStringLiteral("Ödeme Hesap Hareketleri"),
                   OdemeListesi(), parent) {
    GroupUst = new QGroupBox(QStringLiteral("Ödeme Bilgisi"), Content());
    GroupUst->setObjectName(QStringLiteral("GroupUst"));
    GroupUst->setAlignment(Qt::AlignHCenter);
    GroupUst->setFixedHeight(146);
    Yerlesim()->insertWidget(0, GroupUst);
    auto* group = new QVBoxLayout(GroupUst);
    group->setContentsMargins(6, 4, 6, 4);
    auto* entry = new QGridLayout;
    group->addLayout(entry);

    ComboFirma->setFixedWidth(378);
    ComboIslemTuru = new QComboBox(GroupUst);
    ComboIslemTuru->setObjectName(QStringLiteral("ComboIslemTuru"));
    ComboIslemTuru->addItems({kTedarikciyeOde, kTahsilatYap});
    ComboIslemTuru->setCurrentIndex(-1);
    DateOdemeTar = new DateEdit(GroupUst);
    DateOdemeTar->setObjectName(QStringLiteral("DateOdemeTar"));
    ComboOdemeTuru = new QComboBox(GroupUst);
    ComboOdemeTuru->setObjectName(QStringLiteral("ComboOdemeTuru"));
    E_Not = new QLineEdit(GroupUst);
    E_Not->setObjectName(QStringLiteral("E_Not"));
    E_Not->setFixedWidth(378);
    LimitLength(E_Not, kNotUzunlugu);
    E_Fiyat = new QLineEdit(GroupUst);
    E_Fiyat->setObjectName(QStringLiteral("E_Fiyat"));
    ParaFiltresiTak(E_Fiyat);
    sLabel5 = new QLabel(QString(kTlIsareti), GroupUst);
    sLabel5->setObjectName(QStringLiteral("sLabel5"));
    sLabel5->setFont(Lbl_BorcAlacak->font());
    BtnKaydet = new QPushButton(QStringLiteral("Kaydet"), GroupUst);
    BtnKaydet->setObjectName(QStringLiteral("BtnKaydet"));
    // Enter is handled by the EnterChain below, so the button is not made an auto-default.
    BtnKaydet->setAutoDefault(false);

    entry->addWidget(AlanEtiketi(QStringLiteral("Firma : "), ComboFirma, GroupUst), 0, 0);
    entry->addWidget(ComboFirma, 0, 1);
    entry->addWidget(Lbl_BorcAlacak, 0, 2, 1, 3);
    entry->addWidget(AlanEtiketi(QStringLiteral("İşlem  : "), ComboIslemTuru, GroupUst), 1, 0);
    entry->addWidget(ComboIslemTuru, 1, 1);
    entry->addWidget(AlanEtiketi(QStringLiteral("Tarih : "), DateOdemeTar, GroupUst), 1, 2);
    entry->addWidget(DateOdemeTar, 1, 3);
    entry->addWidget(AlanEtiketi(QStringLiteral("Ödeme Türü : "), ComboOdemeTuru, GroupUst), 2, 2);
    entry->addWidget(ComboOdemeTuru, 2, 3);
    entry->addWidget(AlanEtiketi(QStringLiteral("Not : "), E_Not, GroupUst), 2, 0);
    entry->addWidget(E_Not, 2, 1);
    auto* amount = new QHBoxLayout;
    amount->addWidget(E_Fiyat, 1);
    amount->addWidget(sLabel5);
    amount->addWidget(BtnKaydet);
    entry->addWidget(AlanEtiketi(QStringLiteral("Tutar : "), E_Fiyat, GroupUst), 3, 0);
    entry->addLayout(amount, 3, 1);
    // Only the empty fifth column stretches, so the entry controls keep their sizes at the left.
    entry->setColumnStretch(4, 1);

    // The document panel: only for cheques and promissory notes.
    PanelEvrak = new QWidget(GroupUst);
    // The pixel size set on the panel applies to its child labels and edits.
    PanelEvrak->setObjectName(QStringLiteral("PanelEvrak"));
    QFont panelFont = PanelEvrak->font();
    panelFont.setPixelSize(16);
    PanelEvrak->setFont(panelFont);
    auto* doc = new QGridLayout(PanelEvrak);
    doc->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("Evrak\nBilgisi"), PanelEvrak);
    caption->setAlignment(Qt::AlignCenter);
    Ev_Seri = new QLineEdit(PanelEvrak);
    Ev_Seri->setObjectName(QStringLiteral("Ev_Seri"));
    Ev_Banka = new QLineEdit(PanelEvrak);
    Ev_Banka->setObjectName(QStringLiteral("Ev_Banka"));
    Ev_EvrakTarihi = new DateEdit(PanelEvrak);
    Ev_EvrakTarihi->setObjectName(QStringLiteral("Ev_EvrakTarihi"));
    Ev_OdemeTarihi = new DateEdit(PanelEvrak);
    Ev_OdemeTarihi->setObjectName(QStringLiteral("Ev_OdemeTarihi"));
    Ev_Not = new QLineEdit(PanelEvrak);
    Ev_Not->setObjectName(QStringLiteral("Ev_Not"));
    Ev_Not->setPlaceholderText(QStringLiteral("Çek Sahibi, Not, Açıklama Alanı"));
    doc->addWidget(caption, 0, 0, 2, 1);
    doc->addWidget(AlanEtiketi(QStringLiteral("Seri No : "), Ev_Seri, PanelEvrak), 0, 1);
    doc->addWidget(Ev_Seri, 0, 2);
    doc->addWidget(AlanEtiketi(QStringLiteral("Banka : "), Ev_Banka, PanelEvrak), 0, 3);
    doc->addWidget(Ev_Banka, 0, 4);
    doc->addWidget(AlanEtiketi(QStringLiteral("Evrak Tarihi : "), Ev_EvrakTarihi, PanelEvrak), 0,
                   5);
    doc->addWidget(Ev_EvrakTarihi, 0, 6);
    doc->addWidget(AlanEtiketi(QStringLiteral("Ödeme Tarihi : "), Ev_OdemeTarihi, PanelEvrak), 0,
                   7);
    doc->addWidget(Ev_OdemeTarihi, 0, 8);
    doc->addWidget(AlanEtiketi(QStringLiteral("Evrakla ilgili Not : "), Ev_Not, PanelEvrak), 1, 1,
                   1, 2);
    doc->addWidget(Ev_Not, 1, 3, 1, 6);
    // Hidden until ComboOdemeTuruChange sees a document kind. The constructor fills the kinds with
    // signals blocked, so it starts hidden.
    PanelEvrak->setVisible(false);
    group->addWidget(PanelEvrak);
    group->addStretch(1);

    // The list bar and the list.
    E_FirmaID = new QLineEdit(this);
    E_FirmaID->setObjectName(QStringLiteral("E_FirmaID"));
    E_FirmaID->setVisible(false);
    BtnFirmaDetayGetir = new QPushButton(this);
    BtnFirmaDetayGetir->setObjectName(QStringLiteral("BtnFirmaDetayGetir"));
    BtnFirmaDetayGetir->setVisible(false);
    BtnFirmaHareketGetir = new QPushButton(this);
    BtnFirmaHareketGetir->setObjectName(QStringLiteral("BtnFirmaHareketGetir"));
    BtnFirmaHareketGetir->setVisible(false);

    // Each chain ends in an action: the entry chain ends in the save, and the date range ends in
    // fetching the list.
    auto* chain = new EnterChain(this);
    chain->Chain({ComboFirma, ComboIslemTuru, DateOdemeTar, ComboOdemeTuru, E_Not, E_Fiyat},
                 [this] { BtnKaydetClick(); });
    chain->Chain({DateBas, DateBit}, [this] { BtnFirmaHareketGetirClick(); });

    connect(ComboOdemeTuru, &QComboBox::currentTextChanged, this,
            [this] { ComboOdemeTuruChange(); });
    connect(BtnKaydet, &QPushButton::clicked, this, [this] { BtnKaydetClick(); });
    connect(BtnFirmaDetayGetir, &QPushButton::clicked, this, [this] { BtnFirmaDetayGetirClick(); });
    connect(BtnFirmaHareketGetir, &QPushButton::clicked, this,
            [this] { BtnFirmaHareketGetirClick(); });

    // This runs after the connect above, so the signal blocker in OdemeTurleriYukle is what keeps
    // the panel from being toggled here.
    OdemeTurleriYukle(ComboOdemeTuru);  // FormCreate
}

// Reads the company's id and remaining balance into E_FirmaID, then fetches its payments, so the
// list always follows the chosen company.
void FrmOdemeIslemleri::BtnFirmaDetayGetirClick() {
    FirmaBul(QStringLiteral("  F.T_FIRMAID,B.KALAN  "), E_FirmaID);
    BtnFirmaHareketGetirClick();
}

void FrmOdemeIslemleri::BtnFirmaHareketGetirClick() {
    // A date that is not whole leaves the list as it was.
    if (!AralikGecerli()) return;
    // UniBosta, kept apart from the UniSQL and UniGonder queries used by the save.
    Query& q = Data()->UniBosta;
    q.Close();
    q.Clear();
    OdemeListesiSorgusu(q, E_FirmaID->text(), DateBas->Date(), DateBit->Date());
    q.Open();
    Liste->SorguSonrasi();
}

// 225 leaves room for the document panel row; 146 is the height without it.
void FrmOdemeIslemleri::ComboOdemeTuruChange() {
    const bool evrak = EvrakTuru(ComboOdemeTuru->currentText());
    PanelEvrak->setVisible(evrak);
    GroupUst->setFixedHeight(evrak ? 225 : 146);
}

// Shows a level 1 warning and then moves focus to the field in question. Callers return its result
// at once, so nothing after a failed check runs.
void FrmOdemeIslemleri::Hata(const QString& text, QWidget* focus) {
    UyariGoster(this, text, 1);
    focus->setFocus();
}

// Returns the T_EVRAKDOLUMU value. devam is false only when the user declines to save. A
// non-document kind gives 0 and continues. A cheque with only the bank filled gives 1. A cheque
// with all five fields empty asks first: Yes gives 0 and continues, No stops the save.
int FrmOdemeIslemleri::EvrakDolumu(bool& devam) {
    devam = true;
    if (!EvrakTuru(ComboOdemeTuru->currentText())) return 0;
    const bool dolu = !Ev_Not->text().isEmpty() || !Ev_Seri->text().isEmpty() ||
                      !Ev_Banka->text().isEmpty() || !Ev_EvrakTarihi->IsEmpty() ||
                      !Ev_OdemeTarihi->IsEmpty();
    if (dolu) return 1;
    devam = AskYesNo(this, QStringLiteral("Evrak Bilgisi Boş!!!"),
                     QStringLiteral("Ödeme Yönetimi Olarak Evrak Seçtiniz ve herhangi bir evrak "
                                    "bilgisi girmediniz. Bu Şekilde Kaydetmek İstiyor musunuz?"));
    return 0;
}

// The checks run in this order: operation, kind, date, company, amount. The first one that fails
// warns and writes nothing. A missing company puts focus on ComboFirma, because E_FirmaID is
// hidden.
void FrmOdemeIslemleri::BtnKaydetClick() {
    if (ComboIslemTuru->currentText().isEmpty())
        return Hata(QStringLiteral("Ne işlemi Yapmak İstiyorsunuz? İşlem Seçiniz!"),
                    ComboIslemTuru);
    if (ComboOdemeTuru->currentText().isEmpty())
        return Hata(QStringLiteral("Ödeme Türü Seçiniz!"), ComboOdemeTuru);
    // A partly typed or impossible date is no date either.
    if (!DateOdemeTar->Date().isValid())
        return Hata(QStringLiteral("Ödeme Tarihi Giriniz!"), DateOdemeTar);
    if (E_FirmaID->text().isEmpty()) return Hata(QStringLiteral("Firma Seçiniz!"), ComboFirma);
    if (TutarBos(E_Fiyat->text())) return Hata(QStringLiteral("Ödeme Fiyatı Giriniz!"), E_Fiyat);

    // The document question comes only after every required field has passed, so a declined save
    // leaves all entries as they were.
    bool devam = true;
    Odeme o;
    o.evrak = EvrakDolumu(devam);
    if (!devam) return;
    o.firmaId = E_FirmaID->text();
    // Any text other than kTahsilatYap is saved as 0. The earlier check has already ruled out an
    // empty choice.
    o.tur = ComboIslemTuru->currentText() == kTahsilatYap ? 1 : 0;
    o.tarih = DateOdemeTar->Date();
    o.tutar = TutarOku(E_Fiyat->text());
    o.aciklama = E_Not->text();
    const QString kind = ComboOdemeTuru->currentText();

    // Counter read, insert and counter write-back land together or not at all;
    // the account's row lock queues every numbered save of the account here.
    InTransaction(FrmData::kConnectionName, [&] {
        // The lock is taken before the counter is read, so a second save of the same account waits
        // and then reads the counter this save wrote back.
        LockAccountRow(Oturum.HesapID);
        IdVeKodSorgusu(kind);
        const Query& q = Data()->UniSQL;
        // Both values come from the single row IdVeKodSorgusu just opened on UniSQL.
        o.id = q.FieldByName(QStringLiteral("NEWHAREKETID")).AsInteger();
        o.odemeTuru = q.FieldByName(QStringLiteral("ODEMETURU_ID")).AsInteger();
        OdemeEkle(o);
        // The hook runs after the insert and before the counter write-back, while the transaction
        // is still open.
        if (AfterInsertHook()) AfterInsertHook()();
        // Stores o.id as the account's counter, so the next save reads o.id plus one: an id of 42
        // leads the next save to 43.
        AdvanceMovementCounter(Oturum.HesapID, o.id);
    });

    // Reached only after InTransaction returns. The list is fetched again, the entry is cleared,
    // and the company's detail and list are reloaded for the new balance.
    UyariGoster(this, QStringLiteral("Ödeme Sisteme Kaydedildi."), 0);
    BtnSorgulaClick();
    AlanlariTemizle();
    BtnFirmaDetayGetirClick();
}

// Company, operation, kind and payment date are kept, so several payments of one company can be
// entered in a row.
void FrmOdemeIslemleri::AlanlariTemizle() {
    for (QLineEdit* e : {E_Fiyat, E_Not, Ev_Seri, Ev_Not, Ev_Banka}) e->clear();
    Ev_OdemeTarihi->Clear();
    Ev_EvrakTarihi->Clear();
}

}  // namespace tavlora
