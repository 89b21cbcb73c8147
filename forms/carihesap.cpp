/*
 * Shared parts of the company-account windows. These are the company combo, filled on UniSQL with
 * items "Name (id)"; the balance query, which finds a chosen item again by both its id and its
 * full text; the balance label; and the movement list over UniBosta and DataBosta. HareketListesi
 * shows either the grid or the empty label, and after each query or resize it sets column titles,
 * widths and the scroll bar. HareketDelegate paints each row in a fixed colour that HareketRengi
 * picks from the row's source and kind. TCariPencere builds the layout, loads the companies and a
 * 90-day range, and leaves the company details and the query to subclasses.
 */
#include "forms/carihesap.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "data/frmdata.h"
#include "data/oturum.h"
#include "ui/dateedit.h"
#include "ui/numbers.h"
#include "ui/picklist.h"
#include "ui/skin.h"
#include "ui/widgets.h"

namespace tavlora {

namespace {

// Fixed row fills with black text, selected or not.
class HareketDelegate : public QStyledItemDelegate {
public:
    // turField and faturaField name the model columns read for every painted cell.
    HareketDelegate(QString turField, QString faturaField, QObject* parent)
        : QStyledItemDelegate(parent),
          turField_(std::move(turField)),
          faturaField_(std::move(faturaField)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QColor fill = Renk(index);
        // An invalid colour falls back to the default painting, selection highlight included. This
        // happens when the cell is not from DataBosta, the kind is null, or the pair is unknown.
        if (!fill.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem row(option);
        // Selection and focus are cleared and both text roles set to black, so a selected row
        // keeps its fill and its text stays readable.
        row.state &= ~QStyle::State_Selected;
        row.state &= ~QStyle::State_HasFocus;
        row.backgroundBrush = fill;
        row.palette.setColor(QPalette::Text, Qt::black);
        row.palette.setColor(QPalette::HighlightedText, Qt::black);
        // The whole cell is filled before the base paint draws the text over it.
        painter->fillRect(option.rect, fill);
        QStyledItemDelegate::paint(painter, row, index);
    }

private:
    QColor Renk(const QModelIndex& index) const {
        const QueryModel* model = Data()->DataBosta;
        // Only cells of the shared DataBosta model are coloured, and none when it has no rows.
        if (index.model() != model || model->rowCount() == 0) return {};
        auto value = [&](const QString& field) {
            // A field missing from the result gives a null QVariant.
            const int column = model->ColumnOf(field);
            return column < 0 ? QVariant() : model->index(index.row(), column).data(Qt::EditRole);
        };
        const QVariant tur = value(turField_);
        if (tur.isNull()) return {};
        // Without a source field, every row is treated as a payment (2).
        const qint64 fatura =
            faturaField_.isEmpty() ? 2 : Field(QString(), value(faturaField_)).AsInteger();
        return HareketRengi(fatura, Field(QString(), tur).AsInteger());
    }

    QString turField_;
    QString faturaField_;
};

}  // namespace

PickList* FirmaComboOlustur(QWidget* parent) {
    auto* combo = new PickList(parent);
    combo->setObjectName(QStringLiteral("ComboFirma"));
    combo->setMaxVisibleItems(20);
    return combo;
}

void FirmalariYukle(PickList* combo) {
    Query& q = Data()->UniSQL;
    q.Close();
    q.Clear();
    q.Add(QStringLiteral(" SELECT "));
    // Builds "Name (id)", the exact text that FirmaBakiyeSorgusu compares and FirmaIdAyikla
    // parses.
    q.Add(QStringLiteral(" CONCAT(CONCAT(CONCAT(T_FIRMA_ADI,' ('),T_FIRMAID),')') FIRMALAR "));
    q.Add(QStringLiteral(" FROM OS_FIRMA F  "));
    q.Add(QStringLiteral("  WHERE F.T_HESAPID  = ") + QString::number(Oturum.HesapID));
    q.Add(QStringLiteral("    AND F.T_AKTIF = 1 "));
    q.Open();
    QStringList items;
    // Reserves the record count so that appending does not reallocate.
    items.reserve(q.RecordCount());
    for (q.First(); !q.Eof(); q.Next())
        items << q.FieldByName(QStringLiteral("FIRMALAR")).AsString();
    combo->SetItems(items);  // filling is no choice
}

std::optional<qint64> FirmaIdAyikla(const QString& itemText) {
    // Matches only 1 to 18 digits in parentheses at the very end, so the value always fits in
    // qint64. "Ak (Ltd) (42)" gives 42; "Ak (Ltd)" gives nothing.
    static const QRegularExpression tail(QStringLiteral("\\((\\d{1,18})\\)$"));
    const QRegularExpressionMatch m = tail.match(itemText);
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 id = m.captured(1).toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

void FirmaBakiyeSorgusu(Query& q, const QString& fields, const QString& comboText) {
    q.Close();
    q.Clear();
    q.Add(QStringLiteral(" SELECT "));
    q.Add(fields);
    q.Add(QStringLiteral(" FROM OS_FIRMA F,VIEW_OS_FIRMA_BORCALACAK B  "));
    q.Add(QStringLiteral("  WHERE F.T_HESAPID  = ") + QString::number(Oturum.HesapID));
    q.Add(QStringLiteral("    AND F.T_HESAPID = B.T_HESAPID "));
    q.Add(QStringLiteral("    AND F.T_FIRMAID = B.T_FIRMAID "));
    q.Add(QStringLiteral("    AND F.T_AKTIF = 1 "));
    // The id in the text reaches the company by its key; the whole text must
    // still match, as the item shows it.
    q.Add(QStringLiteral("    AND F.T_FIRMAID = :FIRMAID "));
    q.Add(QStringLiteral(
        "    AND CONCAT(CONCAT(CONCAT(F.T_FIRMA_ADI,' ('),F.T_FIRMAID),')') = :FIRMA"));
    // A text without a trailing id binds -1. The full-text condition below must hold as well.
    q.Bind(QStringLiteral("FIRMAID"), FirmaIdAyikla(comboText).value_or(-1));
    q.Bind(QStringLiteral("FIRMA"), comboText);
    q.Open();
}

void BakiyeEtiketiYaz(QLabel* label, double kalan) {
    if (kalan < 0) {
        // The minus sign is removed from the formatted amount, so a negative balance is shown as a
        // debt of its absolute value.
        label->setText(QStringLiteral("Borcunuz : ") + TutarYaz(kalan).remove(QLatin1Char('-')));
        Skin::SetSection(label, QStringLiteral("SLIDER_OFF"));
    } else if (kalan > 0) {
        label->setText(QStringLiteral("Alacağınız : ") + TutarYaz(kalan));
        Skin::SetSection(label, QStringLiteral("SLIDER_ON"));
    } else {
        label->setText(QStringLiteral("Alacak Verecek Yok"));
        // An empty section drops the label back to its plain look.
        Skin::SetSection(label, QString());
    }
    label->setVisible(true);
}

QColor HareketRengi(qint64 fatura, qint64 tur) {
    // Red: what the company is owed less (a collection) or is owed more (a
    // purchase); green the other way.
    if (fatura == 2 && tur == 1) return kRenkKirmizi;
    if (fatura == 2 && tur == 0) return kRenkYesil;
    if (fatura == 1 && tur == 0) return kRenkKirmizi;
    if (fatura == 1 && tur == 1) return kRenkYesil;
    return {};
}

HareketListesi::HareketListesi(Ayar ayar, QWidget* parent)
    : QWidget(parent), ayar_(std::move(ayar)) {
    grid_ = ListeIzgarasi(this, ayar_.gridName, Data()->DataBosta, 33);
    QFont f = grid_->font();
    f.setPixelSize(16);
    grid_->setFont(f);
    grid_->horizontalHeader()->setFont(f);
    grid_->setStyleSheet(
        QStringLiteral("QTableView { background-color: rgb(240, 240, 240); color: black; }"));
    // The delegate is parented to the grid, so it is deleted together with it.
    grid_->setItemDelegate(new HareketDelegate(ayar_.turField, ayar_.faturaField, grid_));
    // Both start hidden; Duzenle decides which one shows once there is a query.
    grid_->setVisible(false);
    empty_ = new QLabel(ayar_.emptyText, this);
    empty_->setObjectName(ayar_.emptyName);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setVisible(false);
    // Selecting a row makes it the list's current record.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [](const QModelIndex& current) {
                // The grid's row index is passed to MoveTo as the record's position in UniBosta.
                if (current.isValid()) Data()->UniBosta.MoveTo(current.row());
            });
}

void HareketListesi::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Both fill the area; showing one or the other never resizes the grid.
    grid_->setGeometry(rect());
    empty_->setGeometry(rect());
    // After resizing, the widths and the scroll bar are recomputed for the new width.
    Yerlestir();
}

void HareketListesi::SorguSonrasi() {
    Duzenle(ayar_.scrollAfterQuery);
}

void HareketListesi::Yerlestir() {
    Duzenle(ayar_.scrollAfterResize);
}

void HareketListesi::Duzenle(int scrollFrom) {
    const Query& q = Data()->UniBosta;
    // An unopened query counts as empty, so the label shows before the first search.
    const bool empty = !q.Active() || q.RecordCount() == 0;
    grid_->setVisible(!empty);
    empty_->setVisible(empty);
    if (empty) return;

    QueryModel* model = Data()->DataBosta;
    int shown = 0;
    // Titles, alignments and money formatters are applied again on each call; shown counts the
    // titled columns.
    for (const Kolon& c : ayar_.kolonlar) {
        model->SetTitle(c.field, c.title);
        model->SetAlignment(c.field, c.alignment);
        if (c.money) model->SetFormatter(c.field, ParaHucre);
        if (!c.title.isEmpty()) ++shown;
    }
    // Integer division truncating toward zero, as C++ does.
    const int extra = shown > 0 ? (grid_->width() - 1002) / shown : 0;
    for (const Kolon& c : ayar_.kolonlar) {
        const int column = model->ColumnOf(c.field);
        if (column < 0) continue;
        grid_->setColumnHidden(column, c.title.isEmpty());
        // qMax keeps widths from going negative: an extra of -20 with an extraWidth of 10 gives 0.
        if (!c.title.isEmpty()) grid_->setColumnWidth(column, qMax(0, extra + c.extraWidth));
    }
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With a threshold of 7, seven rows show the bar and six do not.
    grid_->setVerticalScrollBarPolicy(q.RecordCount() >= scrollFrom ? Qt::ScrollBarAlwaysOn
                                                                    : Qt::ScrollBarAlwaysOff);
}

QLabel* AlanEtiketi(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    // The buddy lets the label's mnemonic move focus to the field.
    l->setBuddy(buddy);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

bool TarihAraligiGecerli(DateEdit* bas, DateEdit* bit) {
    // The start date is checked first, so when both are invalid the focus goes to the start.
    for (DateEdit* d : {bas, bit}) {
        if (!d->Date().isValid()) {
            d->setFocus();
            return false;
        }
    }
    return true;
}

TCariPencere::TCariPencere(const QString& code, const QString& listTitle, HareketListesi::Ayar list,
                           QWidget* parent)
    : TWorkWindow(code, parent) {
    layout_ = new QVBoxLayout(Content());
    layout_->setContentsMargins(4, 4, 4, 0);
    layout_->setSpacing(4);
    ComboFirma = FirmaComboOlustur(Content());
    Lbl_BorcAlacak = new QLabel(Content());
    Lbl_BorcAlacak->setObjectName(QStringLiteral("Lbl_BorcAlacak"));
    Lbl_BorcAlacak->setAlignment(Qt::AlignCenter);
    QFont big = Lbl_BorcAlacak->font();
    big.setPixelSize(21);
    Lbl_BorcAlacak->setFont(big);
    // Hidden until BakiyeEtiketiYaz writes a balance and shows it.
    Lbl_BorcAlacak->setVisible(false);

    bar_ = new QWidget(Content());
    bar_->setFixedHeight(56);
    auto* bar = new QHBoxLayout(bar_);
    bar->setContentsMargins(6, 0, 6, 0);
    sLabel2 = new QLabel(listTitle, bar_);
    sLabel2->setObjectName(QStringLiteral("sLabel2"));
    QFont bold = sLabel2->font();
    bold.setBold(true);
    sLabel2->setFont(bold);
    DateBas = new DateEdit(bar_);
    DateBas->setObjectName(QStringLiteral("DateBas"));
    DateBit = new DateEdit(bar_);
    DateBit->setObjectName(QStringLiteral("DateBit"));
    auto* dash = new QLabel(QStringLiteral("-"), bar_);
    dash->setObjectName(QStringLiteral("sLabel3"));
    dash->setFont(bold);
    BtnSorgula = new QPushButton(QStringLiteral("Sorgula"), bar_);
    BtnSorgula->setObjectName(QStringLiteral("BtnSorgula"));
    BtnSorgula->setAutoDefault(false);
    bar->addWidget(sLabel2);
    bar->addStretch(1);
    bar->addWidget(DateBas);
    bar->addWidget(dash);
    bar->addWidget(DateBit);
    bar->addWidget(BtnSorgula);
    layout_->addWidget(bar_);
    Liste = new HareketListesi(std::move(list), Content());
    layout_->addWidget(Liste, 1);

    // Every index change, including one to -1, reaches ComboFirmaChange, which acts only when an
    // item is chosen.
    connect(ComboFirma, &QComboBox::currentIndexChanged, this, [this] { ComboFirmaChange(); });
    connect(BtnSorgula, &QPushButton::clicked, this, [this] { BtnSorgulaClick(); });

    // FormCreate: the companies, nothing chosen, the last 90 days.
    FirmalariYukle(ComboFirma);
    // The range runs from 90 days before today up to today.
    DateBas->SetDate(QDate::currentDate().addDays(-90));
    DateBit->SetDate(QDate::currentDate());
}

void TCariPencere::ListeButonu(QPushButton* button) {
    // The button is moved into the bar and appended after "Sorgula".
    button->setParent(bar_);
    bar_->layout()->addWidget(button);
}

QString TCariPencere::SeciliFirma() const {
    const int at = ComboFirma->currentIndex();
    // An index of -1, where nothing is chosen, gives an empty string.
    return at < 0 ? QString() : ComboFirma->itemText(at);
}

void TCariPencere::ComboFirmaChange() {
    if (!SeciliFirma().isEmpty()) BtnFirmaDetayGetirClick();
}

void TCariPencere::FormResize() {
    Liste->Yerlestir();
}

Query& TCariPencere::FirmaBul(const QString& fields, QLineEdit* idEdit) {
    Query& q = Data()->UniSQL;
    // The query stays open on UniSQL, so the caller reads further fields through the returned
    // reference until UniSQL is next reused.
    FirmaBakiyeSorgusu(q, fields, SeciliFirma());
    idEdit->setText(q.FieldByName(QStringLiteral("T_FIRMAID")).AsString());
    // fields must select T_FIRMAID and KALAN, since both are read here.
    BakiyeEtiketiYaz(Lbl_BorcAlacak, q.FieldByName(QStringLiteral("KALAN")).AsFloat());
    return q;
}

bool TCariPencere::AralikGecerli() {
    if (TarihAraligiGecerli(DateBas, DateBit)) return true;
    UyariGoster(this, kTarihMesaji, 1);
    return false;
}

}  // namespace tavlora
