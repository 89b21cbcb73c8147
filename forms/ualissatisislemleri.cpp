/*
 * Records purchase and sale invoices. The user fills the header (operation, number, date, company,
 * note), adds lines one by one into a pending table kept per account and user, and finally saves
 * the header through FaturaKaydet. Three shared queries divide the work: UniSQL runs lookups and
 * the checks before a write, UniGonder runs inserts and deletes, and UniBosta, shown through
 * DataBosta, holds the pending lines. Every change to the pending lines is followed by
 * BtnFaturaDetayGetirClick, which reloads UniBosta, lays out the grid and sums the invoice total.
 * Adding a line depends on call order: BtnEkleClick opens the line check on UniSQL, and SatirYaz
 * then reads the new line number and unit id from that still-open result.
 */
#include "forms/ualissatisislemleri.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/frmdata.h"
#include "data/oturum.h"
#include "forms/ualissatisislemleri_sql.h"
#include "forms/ustokkarti.h"
#include "ui/dateedit.h"
#include "ui/dialogs.h"
#include "ui/enterchain.h"
#include "ui/fieldlength.h"
#include "ui/inputfilters.h"
#include "ui/numbers.h"
#include "ui/picklist.h"
#include "ui/widgets.h"

namespace tavlora {

namespace {

// A function-local static, so it exists from its first use and one hook serves every window; an
// empty function means no hook.
std::function<void()>& BeforeLineInsertHook() {
    static std::function<void()> hook;
    return hook;
}

// These texts are both the operation choices and what BtnKaydetClick compares against to tell a
// purchase (type 0) from a sale (type 1), so a change to one changes both.
const QString kAlis = QStringLiteral("Fatura Girişi (Ürün Alış)");
const QString kSatis = QStringLiteral("Fatura Çıkışı (Ürün Satışı)");

// base is a column's own width, added to a unit that ListeyiYerlestir shares among all shown
// columns.
struct GridColumn {
    const char* field;
    const char* title;  // nullptr: hidden
    Qt::Alignment alignment;
    int base;
    QueryModel::Formatter formatter;
};

// The pending lines' columns, in the order of the select list.
const GridColumn kColumns[] = {
    {"T_URUN_ADI", "Ürün Adı", Qt::AlignLeft, 300, nullptr},
    {"T_MIKTAR", "Miktar", Qt::AlignRight, 80, nullptr},
    {"BIRIMI", "Birimi", Qt::AlignRight, 80, nullptr},
    {"T_BIRIM_FIYAT", "B Fiyat", Qt::AlignRight, 100, ParaHucre},
    {"T_TUTAR", "Tutar", Qt::AlignRight, 110, ParaHucre},
    {"T_KDVORAN", "Kdv Oran", Qt::AlignRight, 80, nullptr},
    {"T_KDV_TUTAR", "Kdv Tutar", Qt::AlignRight, 100, ParaHucre},
    {"T_TOPLAM_TUTAR", "Toplam", Qt::AlignRight, 110, ParaHucre},
    {"T_SIRA", nullptr, Qt::AlignRight, 0, nullptr},
};

// A whole number from a text the user chose, as the statement's integer
// parameter takes it; anything else is a conversion error.
qint64 TamSayi(const QString& text) {
    // Leading and trailing spaces are dropped first: " 18 " gives 18, while "18.5" or an empty
    // text throws ConversionError.
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok) throw ConversionError(QStringLiteral("'%1' geçerli bir tamsayı değil").arg(text));
    return v;
}

// Reads column 0 of every record by its index, so the query's cursor is not used; an empty result
// gives an empty list.
QStringList FirstColumn(Query& q) {
    QStringList items;
    items.reserve(q.RecordCount());
    for (int row = 0; row < q.RecordCount(); ++row) items.append(q.Value(row, 0).toString());
    return items;
}

QLabel* Caption(const QString& text, QWidget* parent, QWidget* buddy = nullptr) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (buddy) l->setBuddy(buddy);
    return l;
}

}  // namespace

// Builds the header box, the line entry with its amounts, the pending-lines grid and the bottom
// bar, then wires the signals and ends with the start-up work: code and name lists, removal of
// leftovers, the pending list and a reset.
FrmAlisSatisIslemleri::FrmAlisSatisIslemleri(QWidget* parent)
    : TWorkWindow(QStringLiteral("FrmAlisSatisIslemleri"), parent) {
    chain_ = new EnterChain(this);
    // Sets the object name and returns the same widget, so creation, naming and assignment fit in
    // one expression.
    auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    auto* layout = new QVBoxLayout(Content());
    layout->setContentsMargins(4, 4, 4, 4);

    // Fatura Bilgisi
    GroupFaturaBilgisi =
        named(new QGroupBox(QStringLiteral("Fatura Bilgisi"), Content()), "GroupFaturaBilgisi");
    layout->addWidget(GroupFaturaBilgisi);
    auto* header = new QGridLayout(GroupFaturaBilgisi);
    ComboIslemTuru = named(new QComboBox(GroupFaturaBilgisi), "ComboIslemTuru");
    ComboIslemTuru->addItems({kAlis, kSatis});
    E_FaturaNo = named(new QLineEdit(GroupFaturaBilgisi), "E_FaturaNo");
    BuyukHarfTak(E_FaturaNo);
    LimitLength(E_FaturaNo, kFaturaNoUzunluk);
    sButton1 = named(new QToolButton(GroupFaturaBilgisi), "sButton1");
    sButton1->setToolTip(QStringLiteral("Sıradan Fatura No Ver"));
    sButton1->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    sButton1->setFocusPolicy(Qt::NoFocus);
    DateFaturaTarihi = named(new DateEdit(GroupFaturaBilgisi), "DateFaturaTarihi");
    ComboFirma = named(new PickList(GroupFaturaBilgisi), "ComboFirma");
    E_Not = named(new QLineEdit(GroupFaturaBilgisi), "E_Not");
    LimitLength(E_Not, kFaturaNotUzunluk);
    auto* number = new QHBoxLayout;
    number->addWidget(E_FaturaNo, 1);
    number->addWidget(sButton1);
    header->addWidget(Caption(QStringLiteral("İşlem  : "), GroupFaturaBilgisi, ComboIslemTuru), 0,
                      0);
    header->addWidget(ComboIslemTuru, 0, 1);
    header->addWidget(Caption(QStringLiteral("Fatura No : "), GroupFaturaBilgisi, E_FaturaNo), 0,
                      2);
    header->addLayout(number, 0, 3);
    header->addWidget(
        Caption(QStringLiteral("Fatura Tarihi : "), GroupFaturaBilgisi, DateFaturaTarihi), 0, 4);
    header->addWidget(DateFaturaTarihi, 0, 5);
    header->addWidget(Caption(QStringLiteral("Firma : "), GroupFaturaBilgisi, ComboFirma), 1, 0);
    header->addWidget(ComboFirma, 1, 1, 1, 3);
    header->addWidget(Caption(QStringLiteral("Not : "), GroupFaturaBilgisi, E_Not), 1, 4);
    header->addWidget(E_Not, 1, 5);
    // Columns 1, 3 and 5 hold the controls and share the extra width 3:2:2; the caption columns
    // keep their natural width.
    header->setColumnStretch(1, 3);
    header->setColumnStretch(3, 2);
    header->setColumnStretch(5, 2);

    // Fatura Detay
    GroupFaturaDetay =
        named(new QGroupBox(QStringLiteral("Fatura Detay"), Content()), "GroupFaturaDetay");
    // Stretch factor 1 gives the detail box, and with it the grid, all the height the header and
    // bottom bar leave.
    layout->addWidget(GroupFaturaDetay, 1);
    auto* detail = new QVBoxLayout(GroupFaturaDetay);
    auto* line = new QGridLayout;
    detail->addLayout(line);
    ComboUrun = named(new PickList(GroupFaturaDetay), "ComboUrun");
    E_Miktar = named(new QLineEdit(GroupFaturaDetay), "E_Miktar");
    MiktarFiltresiTak(E_Miktar);
    ComboBirim = named(new QComboBox(GroupFaturaDetay), "ComboBirim");
    E_BirimFiyat = named(new QLineEdit(GroupFaturaDetay), "E_BirimFiyat");
    ParaFiltresiTak(E_BirimFiyat);
    ComboKdvOran = named(new QComboBox(GroupFaturaDetay), "ComboKdvOran");
    line->addWidget(Caption(QStringLiteral("Ürün : "), GroupFaturaDetay, ComboUrun), 0, 0);
    line->addWidget(ComboUrun, 0, 1);
    line->addWidget(Caption(QStringLiteral("Miktar : "), GroupFaturaDetay, E_Miktar), 0, 2);
    line->addWidget(E_Miktar, 0, 3);
    line->addWidget(Caption(QStringLiteral("Birimi : "), GroupFaturaDetay, ComboBirim), 0, 4);
    line->addWidget(ComboBirim, 0, 5);
    line->addWidget(Caption(QStringLiteral("Birim Fiyat : "), GroupFaturaDetay, E_BirimFiyat), 0,
                    6);
    line->addWidget(E_BirimFiyat, 0, 7);
    line->addWidget(Caption(QStringLiteral("KDV : "), GroupFaturaDetay, ComboKdvOran), 0, 8);
    line->addWidget(ComboKdvOran, 0, 9);
    line->setColumnStretch(1, 4);
    line->setColumnStretch(3, 1);
    line->setColumnStretch(7, 1);
    // Line amount labels that SatirTutarlariniHesapla writes, right aligned and at least 110 wide.
    auto amount = [&](const char* name) {
        auto* l = named(new QLabel(GroupFaturaDetay), name);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(110);
        return l;
    };
    Lbl_Tutar = amount("Lbl_Tutar");
    Lbl_KdvTutar = amount("Lbl_KdvTutar");
    Lbl_ToplamTutar = amount("Lbl_ToplamTutar");
    BtnEkle = named(new QPushButton(QStringLiteral("Ekle"), GroupFaturaDetay), "BtnEkle");
    auto* amounts = new QHBoxLayout;
    amounts->addStretch(1);
    amounts->addWidget(Caption(QStringLiteral("Tutar"), GroupFaturaDetay));
    amounts->addWidget(Lbl_Tutar);
    amounts->addWidget(Caption(QStringLiteral("Kdv"), GroupFaturaDetay));
    amounts->addWidget(Lbl_KdvTutar);
    amounts->addWidget(Caption(QStringLiteral("Toplam"), GroupFaturaDetay));
    amounts->addWidget(Lbl_ToplamTutar);
    amounts->addWidget(BtnEkle);
    detail->addLayout(amounts);

    Lbl_FaturayaEklenenUrunler =
        named(new QLabel(QStringLiteral("Faturaya Eklenen Ürünler"), GroupFaturaDetay),
              "Lbl_FaturayaEklenenUrunler");
    detail->addWidget(Lbl_FaturayaEklenenUrunler);
    Grid_FaturaDetay =
        ListeIzgarasi(GroupFaturaDetay, QStringLiteral("Grid_FaturaDetay"), Data()->DataBosta, 25);
    Grid_FaturaDetay->setContextMenuPolicy(Qt::CustomContextMenu);
    Grid_FaturaDetay->installEventFilter(this);
    Lbl_UrunYok =
        named(new QLabel(QStringLiteral("Faturaya Eklenen Ürün Bulunamadı."), GroupFaturaDetay),
              "Lbl_UrunYok");
    Lbl_UrunYok->setAlignment(Qt::AlignCenter);
    // Starts hidden; ListeyiYerlestir shows either this label or the grid with its caption, never
    // both.
    Lbl_UrunYok->setVisible(false);
    detail->addWidget(Grid_FaturaDetay, 1);
    detail->addWidget(Lbl_UrunYok, 1);
    PopupDetay = named(new QMenu(this), "PopupDetay");
    P_DetaySil = named(PopupDetay->addAction(QStringLiteral("Sil")), "P_DetaySil");

    // Bottom bar
    auto* bottom = new QHBoxLayout;
    Lbl_FaturaToplamTutar = named(new QLabel(Content()), "Lbl_FaturaToplamTutar");
    QFont bold = Lbl_FaturaToplamTutar->font();
    bold.setBold(true);
    Lbl_FaturaToplamTutar->setFont(bold);
    BtnVazgec = named(new QPushButton(QStringLiteral("Vazgeç"), Content()), "BtnVazgec");
    BtnKaydet = named(new QPushButton(QStringLiteral("Kaydet"), Content()), "BtnKaydet");
    bottom->addWidget(Lbl_FaturaToplamTutar);
    bottom->addStretch(1);
    bottom->addWidget(BtnVazgec);
    bottom->addWidget(BtnKaydet);
    layout->addLayout(bottom);
    for (QPushButton* b : {BtnEkle, BtnVazgec, BtnKaydet}) b->setAutoDefault(false);

    // Hidden holders of the chosen company, product and invoice ids, and hidden buttons whose
    // click handlers are also called directly; none of them is laid out.
    E_FirmaID = named(new QLineEdit(this), "E_FirmaID");
    E_URUNID = named(new QLineEdit(this), "E_URUNID");
    E_FaturaID = named(new QLineEdit(this), "E_FaturaID");
    BtnUrunDetayGetir = named(new QPushButton(this), "BtnUrunDetayGetir");
    BtnFaturaDetayGetir = named(new QPushButton(this), "BtnFaturaDetayGetir");
    for (QWidget* hidden : std::initializer_list<QWidget*>{E_FirmaID, E_URUNID, E_FaturaID,
                                                           BtnUrunDetayGetir, BtnFaturaDetayGetir})
        hidden->setVisible(false);

    // The controls in Enter order, header first and line entry after, with BtnEkleClick passed as
    // the chain's action at its end.
    chain_->Chain({ComboIslemTuru, E_FaturaNo, DateFaturaTarihi, ComboFirma, E_Not, ComboUrun,
                   E_Miktar, ComboBirim, E_BirimFiyat, ComboKdvOran},
                  [this] { BtnEkleClick(); });

    // Choosing a company or a product looks up its id; any change of quantity, price or VAT rate
    // recomputes the line amounts at once.
    connect(ComboFirma, &QComboBox::currentIndexChanged, this, [this] { ComboFirmaChange(); });
    connect(ComboUrun, &QComboBox::currentIndexChanged, this, [this] { ComboUrunChange(); });
    connect(E_Miktar, &QLineEdit::textChanged, this, [this] { SatirTutarlariniHesapla(); });
    connect(E_BirimFiyat, &QLineEdit::textChanged, this, [this] { SatirTutarlariniHesapla(); });
    connect(ComboKdvOran, &QComboBox::currentIndexChanged, this,
            [this] { SatirTutarlariniHesapla(); });
    connect(BtnUrunDetayGetir, &QPushButton::clicked, this, [this] { BtnUrunDetayGetirClick(); });
    connect(BtnFaturaDetayGetir, &QPushButton::clicked, this,
            [this] { BtnFaturaDetayGetirClick(); });
    connect(BtnEkle, &QPushButton::clicked, this, [this] { BtnEkleClick(); });
    connect(BtnVazgec, &QPushButton::clicked, this, [this] { BtnVazgecClick(); });
    connect(BtnKaydet, &QPushButton::clicked, this, [this] { BtnKaydetClick(); });
    connect(sButton1, &QToolButton::clicked, this, [this] { sButton1Click(); });
    connect(P_DetaySil, &QAction::triggered, this, [this] { P_DetaySilClick(); });
    // Only a right click on a cell opens the menu, and that cell becomes current first; through
    // the handler below this moves UniBosta to its row, the row P_DetaySilClick deletes.
    connect(Grid_FaturaDetay, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        const QModelIndex at = Grid_FaturaDetay->indexAt(pos);
        if (!at.isValid()) return;
        Grid_FaturaDetay->setCurrentIndex(at);
        PopupDetay->popup(Grid_FaturaDetay->viewport()->mapToGlobal(pos));
    });
    // Keeps UniBosta's cursor on the grid's current row; P_DetaySilClick reads T_SIRA from that
    // cursor.
    connect(Grid_FaturaDetay->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [](const QModelIndex& current) {
                if (current.isValid()) Data()->UniBosta.MoveTo(current.row());
            });

    // FormCreate
    FrmStokKarti::KodListesiDoldur(ComboBirim, QStringLiteral("STOKBIRIM"));
    // Unit and VAT choices come from the code lists, company and product choices from the
    // account's names; the change handlers later turn a chosen name back into an id.
    FrmStokKarti::KodListesiDoldur(ComboKdvOran, QStringLiteral("KDVORANI"));
    Query& q = Data()->UniSQL;
    FirmaListesiSorgusu(q, Oturum.HesapID);
    q.Open();
    ComboFirma->SetItems(FirstColumn(q));
    UrunListesiSorgusu(q, Oturum.HesapID);
    q.Open();
    ComboUrun->SetItems(FirstColumn(q));
    // Leftover invoices and lines of this account and user are deleted before the pending list is
    // read, so the first list shows only what these statements leave.
    Query& g = Data()->UniGonder;
    ArtikFaturaSilSorgusu(g, Oturum.HesapID, Oturum.KullaniciID);
    g.Execute();
    ArtikSatirSilSorgusu(g, Oturum.HesapID, Oturum.KullaniciID);
    g.Execute();
    BtnFaturaDetayGetirClick();
    BtnVazgecClick();  // the form starts reset even before the first activation
}

// Replaces the hook for all windows; an empty function removes it.
void FrmAlisSatisIslemleri::SetBeforeLineInsertHook(std::function<void()> hook) {
    BeforeLineInsertHook() = std::move(hook);
}

void FrmAlisSatisIslemleri::FormActivate() {
    TWorkWindow::FormActivate();
    // Only the first activation resets: coming back from a question box or
    // another program keeps what the user has typed.
    static const char* kShown = "tavloraActivated";
    // The marker is a dynamic property on this window, so each new window resets once, on its own
    // first activation.
    if (property(kShown).toBool()) return;
    setProperty(kShown, true);
    // When a company is already chosen, the header is kept and only the line inputs are cleared;
    // otherwise the whole form is reset.
    if (!E_FirmaID->text().isEmpty())
        SatirGirisleriniTemizle();
    else
        BtnVazgecClick();
}

void FrmAlisSatisIslemleri::ComboFirmaChange() {
    // currentIndexChanged also fires when a reset sets index -1, and an empty item text has
    // nothing to look up; both leave E_FirmaID as it is.
    if (ComboFirma->currentIndex() < 0) return;
    const QString text = ComboFirma->itemText(ComboFirma->currentIndex());
    if (text.isEmpty()) return;
    Query& q = Data()->UniSQL;
    FirmaBulSorgusu(q, Oturum.HesapID, text);
    q.Open();
    // The id is taken from the lookup's current row as text; BtnKaydetClick refuses to save while
    // it is empty.
    E_FirmaID->setText(q.FieldByName(QStringLiteral("T_FIRMAID")).AsString());
}

void FrmAlisSatisIslemleri::ComboUrunChange() {
    // The same guard as for the company: the -1 set by SatirGirisleriniTemizle starts no lookup.
    if (ComboUrun->currentIndex() >= 0 && !ComboUrun->currentText().isEmpty())
        BtnUrunDetayGetirClick();
}

void FrmAlisSatisIslemleri::BtnUrunDetayGetirClick() {
    // Quantity and price are cleared first, so nothing typed for the previous product is kept.
    E_Miktar->clear();
    E_BirimFiyat->clear();
    Query& q = Data()->UniSQL;
    UrunDetaySorgusu(q, Oturum.HesapID, ComboUrun->itemText(ComboUrun->currentIndex()));
    q.Open();
    // Unit and VAT rate are chosen by exact, case-sensitive text; a value not in the list gives
    // index -1 and leaves the combo empty.
    ComboBirim->setCurrentIndex(
        ComboBirim->findText(q.FieldByName(QStringLiteral("BIRIMI")).AsString(),
                             Qt::MatchExactly | Qt::MatchCaseSensitive));
    ComboKdvOran->setCurrentIndex(
        ComboKdvOran->findText(q.FieldByName(QStringLiteral("T_KDVORAN")).AsString(),
                               Qt::MatchExactly | Qt::MatchCaseSensitive));
    E_URUNID->setText(q.FieldByName(QStringLiteral("T_URUNID")).AsString());
    E_Miktar->setFocus();
}

// Line amounts: net = quantity × unit price, VAT = rate / 100 × net, total = net + VAT; an empty
// or unreadable input, or no VAT choice, counts as 0. Example: 3 × 12.50 at rate 18 gives 37.50,
// 6.75 and 44.25.
void FrmAlisSatisIslemleri::SatirTutarlariniHesapla() {
    const double q = SayiOku(E_Miktar->text()).value_or(0.0);
    const double r =
        ComboKdvOran->currentIndex() < 0 ? 0.0 : SayiOku(ComboKdvOran->currentText()).value_or(0.0);
    QString price = E_BirimFiyat->text();
    // The thousands separator is removed before reading, so a price shown with grouping reads as
    // one number.
    price.remove(kBinlikAyirac);
    const double u = SayiOku(price).value_or(0.0);
    const double a = q * u;
    const double v = (r / 100) * a;
    const double t = a + v;
    Lbl_Tutar->setText(TutarYaz(a));
    Lbl_KdvTutar->setText(TutarYaz(v));
    Lbl_ToplamTutar->setText(TutarYaz(t));
}

void FrmAlisSatisIslemleri::SatirGirisleriniTemizle() {
    ComboUrun->setCurrentIndex(-1);
    ComboBirim->setCurrentIndex(-1);
    ComboKdvOran->setCurrentIndex(-1);
    E_Miktar->clear();
    E_BirimFiyat->clear();
    E_URUNID->clear();
    // The labels are set to zero directly; clearing a non-empty quantity or price also recomputes
    // them through textChanged.
    for (QLabel* l : {Lbl_Tutar, Lbl_KdvTutar, Lbl_ToplamTutar}) l->setText(TutarYaz(0));
}

void FrmAlisSatisIslemleri::BtnEkleClick() {
    // The checks run in form order, and each stops at the first missing value with focus on its
    // control.
    if (E_URUNID->text().isEmpty()) {
        Uyari(QStringLiteral("Ürün Seçiniz!"), 1);
        ComboUrun->setFocus();
        return;
    }
    if (E_Miktar->text().isEmpty()) {
        Uyari(QStringLiteral("Miktar Giriniz!"), 1);
        E_Miktar->setFocus();
        return;
    }
    if (TutarBos(E_BirimFiyat->text())) {
        Uyari(QStringLiteral("Birim Fiyatı Giriniz!"), 1);
        E_BirimFiyat->setFocus();
        return;
    }
    const QString urun = ComboUrun->currentText();
    Query& check = Data()->UniSQL;
    // The check result stays open on UniSQL, and SatirYaz reads NEW_SIRA and BIRIMID from it, so
    // no other statement may run on UniSQL between this Open and SatirYaz.
    SatirKontrolSorgusu(check, Oturum.HesapID, ComboBirim->currentText(), E_URUNID->text());
    check.Open();
    // Any count other than "0" means the product is already among the pending lines and needs the
    // user's Yes; No writes nothing.
    if (check.FieldByName(QStringLiteral("URUN_EKLENMISMI")).AsString() != QStringLiteral("0") &&
        !AskYesNo(this, QStringLiteral("Mükerrer kayıt olabilir."),
                  urun + QStringLiteral(
                             " Ürünü Daha Önceden Eklenmiş. Tekrardan Eklemek İstiyor musunuz?")))
        return;
    SatirYaz();
    Uyari(urun + QStringLiteral(" Ürün Kaydedildi."), 3);
    // The product stays chosen and only quantity and price are cleared, so the same product can be
    // entered again at once.
    ComboUrun->setFocus();
    E_Miktar->clear();
    E_BirimFiyat->clear();
    BtnFaturaDetayGetirClick();
}

// Builds the pending line from the inputs and inserts it under the line number the open check
// gave; integers go through TamSayi, so a non-numeric product id or VAT rate throws
// ConversionError before anything is written.
void FrmAlisSatisIslemleri::SatirYaz() {
    Query& check = Data()->UniSQL;
    BekleyenSatir s;
    s.hesapId = Oturum.HesapID;
    s.urunId = TamSayi(E_URUNID->text());
    s.miktar = TutarOku(E_Miktar->text());
    s.birimFiyat = TutarOku(E_BirimFiyat->text());
    s.kdvOran = TamSayi(ComboKdvOran->currentText());
    // The amounts are read back from the labels, so the line stores the totals as shown.
    s.tutar = TutarOku(Lbl_Tutar->text());
    s.kdvTutar = TutarOku(Lbl_KdvTutar->text());
    s.toplamTutar = TutarOku(Lbl_ToplamTutar->text());
    s.kullaniciId = Oturum.KullaniciID;
    // On a duplicate key another client took NEW_SIRA first, so the check runs again for the next
    // number and the insert is retried; attempt 10 rethrows, as does every other database error.
    for (int attempt = 1;; ++attempt) {
        s.sira = check.FieldByName(QStringLiteral("NEW_SIRA")).AsInteger();
        s.birimId = check.FieldByName(QStringLiteral("BIRIMID")).AsInteger();
        try {
            // The hook is copied before the call, so a hook that assigns a new one to itself is
            // not destroyed while it runs.
            if (const auto hook = BeforeLineInsertHook()) hook();  // it may replace itself
            Query& g = Data()->UniGonder;
            SatirEkleSorgusu(g, s);
            g.Execute();
            return;
        } catch (const DbError& e) {
            // Another user took this line number at the same moment: the next one.
            if (!e.isDuplicateKey() || attempt >= 10) throw;
        }
        SatirKontrolSorgusu(check, Oturum.HesapID, ComboBirim->currentText(), E_URUNID->text());
        check.Open();
    }
}

// Reloads the account's pending lines and lays out the grid; when there are rows, it writes their
// sum of T_TOPLAM_TUTAR as the invoice total and selects the last row.
void FrmAlisSatisIslemleri::BtnFaturaDetayGetirClick() {
    Query& q = Data()->UniBosta;
    BekleyenSatirlarSorgusu(q, Oturum.HesapID);
    q.Open();
    if (!ListeyiYerlestir(6)) return;
    // Painting is held off while the cursor walks every record.
    Grid_FaturaDetay->setUpdatesEnabled(false);
    double total = 0;
    for (q.First(); !q.Eof(); q.Next())
        total += q.FieldByName(QStringLiteral("T_TOPLAM_TUTAR")).AsFloat();
    // The loop leaves the query at its end, and moving back to the last record restores a current
    // row, which P_DetaySilClick needs because it stops at Eof. Four lines give last = 3.
    const int last = q.RecordCount() - 1;
    Grid_FaturaDetay->setCurrentIndex(Data()->DataBosta->index(last, 0));
    q.MoveTo(last);
    Grid_FaturaDetay->setUpdatesEnabled(true);
    Lbl_FaturaToplamTutar->setText(QStringLiteral("Fatura Toplam: ") + TutarYaz(total));
}

// Shows the grid with its caption when UniBosta has rows, else the empty label, and returns
// whether there are rows; scrollAbove is the row count above which the vertical bar is always
// shown.
bool FrmAlisSatisIslemleri::ListeyiYerlestir(int scrollAbove) {
    const Query& q = Data()->UniBosta;
    const bool rows = q.Active() && q.RecordCount() > 0;
    Lbl_FaturayaEklenenUrunler->setVisible(rows);
    Grid_FaturaDetay->setVisible(rows);
    Lbl_UrunYok->setVisible(!rows);
    if (!rows) return false;
    QueryModel* model = Data()->DataBosta;
    // One unit shared by the 8 shown columns: width minus 1001, divided by the column count less
    // the hidden T_SIRA. At width 1081 it is 10, so the name column gets 310; at 900 it is -12
    // (integer division rounds toward zero), and each width is its base minus 12, never below 0.
    const int e = (Grid_FaturaDetay->width() - 1001) / (static_cast<int>(std::size(kColumns)) - 1);
    for (const GridColumn& c : kColumns) {
        const QString field = QString::fromLatin1(c.field);
        const int column = model->ColumnOf(field);
        const bool shown = c.title != nullptr;
        model->SetTitle(field, shown ? QString::fromUtf8(c.title) : QString());
        model->SetAlignment(field, c.alignment | Qt::AlignVCenter);
        if (c.formatter) model->SetFormatter(field, c.formatter);
        // Titles, alignment and formatters are set on the model by field even when the field is
        // missing from the result; only visibility and width need its column.
        if (column < 0) continue;
        Grid_FaturaDetay->setColumnHidden(column, !shown);
        if (shown) Grid_FaturaDetay->setColumnWidth(column, qMax(0, e + c.base));
    }
    Grid_FaturaDetay->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid_FaturaDetay->setVerticalScrollBarPolicy(
        q.RecordCount() > scrollAbove ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    return true;
}

void FrmAlisSatisIslemleri::FormResize() {
    // A resize shows the vertical bar above 10 rows, against 6 after a reload.
    ListeyiYerlestir(10);
}

bool FrmAlisSatisIslemleri::eventFilter(QObject* watched, QEvent* event) {
    // The widths follow the grid's own size, which the layout settles after the window's.
    if (watched == Grid_FaturaDetay && event->type() == QEvent::Resize) FormResize();
    // The event always goes on to the base filter; nothing is consumed here.
    return TWorkWindow::eventFilter(watched, event);
}

void FrmAlisSatisIslemleri::P_DetaySilClick() {
    Query& list = Data()->UniBosta;
    // There is nothing to delete when the list is closed, empty or past its last record.
    if (!list.Active() || list.RecordCount() == 0 || list.Eof()) return;
    // T_SIRA, hidden in the grid, picks the line together with the account and user.
    const QString sira = list.FieldByName(QStringLiteral("T_SIRA")).AsString();
    Query& g = Data()->UniGonder;
    SatirSilSorgusu(g, Oturum.HesapID, Oturum.KullaniciID, sira);
    g.Execute();
    BtnFaturaDetayGetirClick();
}

void FrmAlisSatisIslemleri::BtnVazgecClick() {
    // Resets the header and line inputs, the stored ids and the locked state of the number field;
    // the pending lines in the database stay and are not reloaded.
    ComboIslemTuru->setCurrentIndex(-1);
    E_FaturaNo->clear();
    E_FaturaNo->setEnabled(true);
    DateFaturaTarihi->Clear();
    ComboFirma->setCurrentIndex(-1);
    for (QLineEdit* e : {E_Not, E_FirmaID, E_URUNID, E_FaturaID}) e->clear();
    Lbl_FaturaToplamTutar->setText(QStringLiteral("Fatura Toplamı : ") + TutarYaz(0));
    SatirGirisleriniTemizle();
}

void FrmAlisSatisIslemleri::sButton1Click() {
    // Toggles the number field: a first press locks it holding kYeniFaturaNo, the next unlocks it
    // empty.
    if (E_FaturaNo->isEnabled()) {
        E_FaturaNo->setEnabled(false);
        E_FaturaNo->setText(kYeniFaturaNo);
    } else {
        E_FaturaNo->setEnabled(true);
        E_FaturaNo->clear();
    }
}

void FrmAlisSatisIslemleri::BtnKaydetClick() {
    auto refuse = [this](const QString& message, QWidget* focus) {
        Uyari(message, 1);
        focus->setFocus();
    };
    // Each check shows its message and focuses the control to fix; the header is checked first,
    // then the pending lines.
    if (ComboIslemTuru->currentIndex() < 0)
        return refuse(QStringLiteral("Ne işlemi Yapmak İstiyorsunuz? İşlem Seçiniz!"),
                      ComboIslemTuru);
    if (E_FaturaNo->text().isEmpty())
        return refuse(QStringLiteral("Fatura No Giriniz Yada Fatura No Üretiniz!"), E_FaturaNo);
    // A partly typed or impossible date is no date either.
    if (DateFaturaTarihi->text() == kBosTarih || !DateFaturaTarihi->Date().isValid())
        return refuse(QStringLiteral("Fatura Tarihi Giriniz!"), DateFaturaTarihi);
    if (E_FirmaID->text().isEmpty()) return refuse(QStringLiteral("Firma Seçiniz!"), ComboFirma);
    const Query& list = Data()->UniBosta;
    // An invoice with no listed pending line is refused.
    if (!list.Active() || list.RecordCount() == 0)
        return refuse(
            QStringLiteral("Faturayı Kaydetmek İçin Öncelikle Ürün Seçip Eklemeniz Gerekmektedir!"),
            ComboUrun);
    // The question shows the total label's text and the chosen operation; No leaves everything as
    // it is.
    if (!AskYesNo(this, QStringLiteral("Kayıt Öncesi Onay"),
                  Lbl_FaturaToplamTutar->text() + QStringLiteral(" Tutarındaki ") +
                      ComboIslemTuru->currentText() +
                      QStringLiteral(" Kaydedilecektir.İşleme Devam Edilsin mi? ")))
        return;
    FaturaKaydi k;
    k.hesapId = Oturum.HesapID;
    k.kullaniciId = Oturum.KullaniciID;
    k.faturaNoMetni = E_FaturaNo->text();
    // Any operation other than the purchase text is saved as type 1, the sale.
    k.tur = ComboIslemTuru->currentText() == kAlis ? 0 : 1;
    k.tarih = DateFaturaTarihi->Date();
    k.firmaId = E_FirmaID->text();
    k.not_ = E_Not->text();
    // The message shows the number FaturaKaydet returns rather than the field's text; an empty
    // result means the number is already taken, and the form stays unchanged.
    const QString saved = FaturaKaydet(k);
    if (saved.isEmpty()) {
        Uyari(QStringLiteral("Fatura Numarası Daha Önceden Kaydedilmiş!"), 1);
        return;
    }
    Uyari(saved + QStringLiteral(" Nolu Fatura Sisteme Kaydedildi."), 0);
    // The next invoice starts with a new number and date while the operation, company and note
    // stay; the amounts drop to zero and the list reloads.
    E_FaturaNo->setEnabled(true);
    E_FaturaNo->clear();
    DateFaturaTarihi->Clear();
    SatirGirisleriniTemizle();
    SatirTutarlariniHesapla();
    BtnFaturaDetayGetirClick();
}

}  // namespace tavlora
