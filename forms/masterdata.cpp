/*
 * Builds a reusable list window for an account's master data, shaped by a ListSpec. It holds a
 * search bar, a grid over the shared query UniBosta and its model DataBosta, and a label that
 * replaces the grid when the list is empty. ListeGetir rebuilds and reopens the query.
 * ListeyiYerlestir and SutunlariBoyutla then push the spec's titles, alignments, formatters and
 * widths into the grid. Clicking a row loads it into the entry form and keeps a snapshot of its
 * saved fields. Rows whose T_AKTIF is zero are painted in the session's passive colour, and a
 * context menu flips that flag. Saving runs through KayitAkisi and KilitliKaydet: a name check, an
 * account-row lock inside a transaction, a comparison with the snapshot to catch another user's
 * edit, and a bounded retry on duplicate keys.
 */
#include "forms/masterdata.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "data/accountlock.h"
#include "data/frmdata.h"
#include "data/oturum.h"
#include "data/transaction.h"
#include "ui/dialogs.h"
#include "ui/enterchain.h"
#include "ui/skin.h"
#include "ui/widgets.h"

namespace tavlora {

namespace {

// Pixel sizes of the grid's font, the column titles and the context menu's font.
constexpr int kGridPixels = 16;
constexpr int kTitlePixels = 15;
constexpr int kPopupPixels = 17;

// One function shared by every window of this kind, empty until SetBeforeWriteHook sets it.
// KilitliKaydet calls it inside the transaction, after the lock and both checks and just before
// the write.
std::function<void()>& BeforeWriteHook() {
    static std::function<void()> hook;
    return hook;
}

// Named colours of the original toolkit's text form.
const QHash<QString, QRgb>& ToolkitColours() {
    // Keys are lower case, because RenkCevir looks names up after lowering them. Values are plain
    // 0xRRGGBB.
    static const QHash<QString, QRgb> colours{
        {"clblack", 0x000000},  {"clmaroon", 0x800000},     {"clgreen", 0x008000},
        {"clolive", 0x808000},  {"clnavy", 0x000080},       {"clpurple", 0x800080},
        {"clteal", 0x008080},   {"clgray", 0x808080},       {"clsilver", 0xC0C0C0},
        {"clred", 0xFF0000},    {"cllime", 0x00FF00},       {"clyellow", 0xFFFF00},
        {"clblue", 0x0000FF},   {"clfuchsia", 0xFF00FF},    {"claqua", 0x00FFFF},
        {"clwhite", 0xFFFFFF},  {"clmoneygreen", 0xC0DCC0}, {"clskyblue", 0xA6CAF0},
        {"clcream", 0xFFFBF0},  {"clmedgray", 0xA0A0A4},    {"clltgray", 0xC0C0C0},
        {"cldkgray", 0x808080},
    };
    return colours;
}

// The low byte is red. For example, 0x0000FF gives QColor(255, 0, 0), and 0xFF0000 gives blue.
QColor FromBgr(quint32 bgr) {
    return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}

// Passive rows keep the user's colour, selected or not. The colour alone may
// sit close to the grid's own grey, so their text is also set in italics and
// in a muted tone that still reads well on that colour.
class PassiveRowDelegate : public QStyledItemDelegate {
public:
    // activeColumn is the grid column that holds T_AKTIF; the constructor passes -1 when the spec
    // has none.
    PassiveRowDelegate(int activeColumn, QColor colour, QObject* parent)
        : QStyledItemDelegate(parent), activeColumn_(activeColumn), colour_(colour) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // T_AKTIF is read from the painted cell's row, whichever column is painted, so a whole row
        // turns passive together. A nonzero value paints normally, with selection highlight.
        const QVariant active = index.model()->index(index.row(), activeColumn_).data(Qt::EditRole);
        if (Field(QString(), active).AsInteger() != 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // Selection and focus are cleared so the style paints no highlight over the passive
        // colour. The cell is also filled with that colour before the base paint.
        QStyleOptionViewItem passive(option);
        passive.state &= ~QStyle::State_Selected;
        passive.state &= ~QStyle::State_HasFocus;
        passive.backgroundBrush = colour_;
        const QColor text = PassiveTextColour(colour_);
        passive.palette.setColor(QPalette::Text, text);
        passive.palette.setColor(QPalette::HighlightedText, text);
        painter->fillRect(option.rect, colour_);
        QStyledItemDelegate::paint(painter, passive, index);
    }

protected:
    // The base class also calls initStyleOption when it computes size hints, so passive rows are
    // measured in italics as well as drawn in them.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant active = index.model()->index(index.row(), activeColumn_).data(Qt::EditRole);
        if (Field(QString(), active).AsInteger() == 0) option->font.setItalic(true);
    }

private:
    int activeColumn_;
    QColor colour_;
};

}  // namespace

// Lightness runs from 0 to 255. The fallback grey D3D3D3 has lightness 211 and gets the dark text.
QColor PassiveTextColour(const QColor& background) {
    // Dark grey on light colours, light grey on dark ones.
    return background.lightness() >= 128 ? QColor(0x4a, 0x52, 0x5a) : QColor(0xe8, 0xe8, 0xe8);
}

// Accepted forms: "$" with hex digits in blue-green-red order ("$0000FF" is red); a decimal
// integer in the same order ("255" is red); a name from ToolkitColours in any case; "cl" followed
// by a colour name that QColor knows ("clOrange"); or any name QColor knows ("#00ff00"). Empty
// text, bad digits, negative numbers and unknown names all give light grey D3D3D3. Text that
// starts with "-" always takes the number branch.
QColor RenkCevir(const QString& raw) {
    const QColor fallback(0xD3, 0xD3, 0xD3);
    const QString text = raw.trimmed();
    if (text.isEmpty()) return fallback;
    bool ok = false;
    if (text.startsWith(QLatin1Char('$'))) {
        const quint32 v = text.mid(1).toUInt(&ok, 16);
        return ok ? FromBgr(v) : fallback;
    }
    if (text.startsWith(QLatin1Char('-')) || text.front().isDigit()) {
        const qint64 v = text.toLongLong(&ok);
        return ok && v >= 0 ? FromBgr(static_cast<quint32>(v)) : fallback;
    }
    const QString lower = text.toLower();
    if (ToolkitColours().contains(lower)) return QColor(ToolkitColours().value(lower));
    if (lower.startsWith(QStringLiteral("cl")) && QColor::isValidColorName(lower.mid(2)))
        return QColor::fromString(lower.mid(2));
    if (QColor::isValidColorName(text)) return QColor::fromString(text);
    return fallback;
}

// Replaces the hook for every window; passing an empty function turns it off.
void TMasterDataWindow::SetBeforeWriteHook(std::function<void()> hook) {
    BeforeWriteHook() = std::move(hook);
}

TMasterDataWindow::TMasterDataWindow(const QString& code, ListSpec list, QWidget* parent)
    : TWorkWindow(code, parent), spec_(std::move(list)) {
    chain_ = new EnterChain(this);

    auto* layout = new QVBoxLayout(Content());
    layout->setContentsMargins(4, 4, 4, 0);
    entryPanel_ = new QWidget(Content());
    entryPanel_->setObjectName(QStringLiteral("PanelGiris"));
    layout->addWidget(entryPanel_);

    BtnKaydet = new QPushButton(QStringLiteral("Kaydet"), entryPanel_);
    BtnKaydet->setObjectName(QStringLiteral("BtnKaydet"));
    BtnVazgec = new QPushButton(QStringLiteral("Vazgeç"), entryPanel_);
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    // With autoDefault off, neither button becomes a default button that Enter would press; Enter
    // is left to the EnterChain.
    for (QPushButton* b : {BtnKaydet, BtnVazgec}) b->setAutoDefault(false);
    // E_ID is hidden and holds the id of the record being edited. KayitAkisi treats an empty E_ID
    // as a new record.
    E_ID = new QLineEdit(this);
    E_ID->setObjectName(QStringLiteral("E_ID"));
    E_ID->setVisible(false);
    // A hidden button, under the spec's fetch name, whose click reloads the list.
    BtnGetir = new QPushButton(this);
    BtnGetir->setObjectName(spec_.fetchName);
    BtnGetir->setVisible(false);
    connect(BtnGetir, &QPushButton::clicked, this, [this] { ListeGetir(); });

    LblBlokBaslik = new QGroupBox(spec_.groupTitle, Content());
    LblBlokBaslik->setObjectName(QStringLiteral("LblBlokBaslik"));
    layout->addWidget(LblBlokBaslik, 1);
    auto* group = new QVBoxLayout(LblBlokBaslik);
    auto* searchBar = new QHBoxLayout;
    auto* searchLabel = new QLabel(spec_.searchLabel, LblBlokBaslik);
    E_Ara = new QLineEdit(LblBlokBaslik);
    E_Ara->setObjectName(spec_.searchName);
    searchLabel->setBuddy(E_Ara);
    CheckAktifleriGoster = new QCheckBox(QStringLiteral("Sadece Aktifleri Göster"), LblBlokBaslik);
    CheckAktifleriGoster->setObjectName(QStringLiteral("CheckAktifleriGoster"));
    // Starts checked, and toggling it reloads the list.
    CheckAktifleriGoster->setChecked(true);
    BtnSorgula = new QPushButton(QStringLiteral("Sorgula"), LblBlokBaslik);
    BtnSorgula->setObjectName(QStringLiteral("BtnSorgula"));
    BtnSorgula->setAutoDefault(false);
    searchBar->addWidget(searchLabel);
    searchBar->addWidget(E_Ara, 1);
    searchBar->addWidget(CheckAktifleriGoster);
    searchBar->addWidget(BtnSorgula);
    group->addLayout(searchBar);

    // The grid is bound to DataBosta with 25-pixel rows.
    grid_ = ListeIzgarasi(LblBlokBaslik, spec_.gridName, Data()->DataBosta, 25);
    // Lists read in the grids' designed size; the rows keep their 25 pixels.
    // The titles are a little smaller and not bold, so that each fits whole
    // over its column's designed width.
    grid_->setStyleSheet(
        QStringLiteral(
            "QTableView { background-color: rgb(240, 240, 240); }"
            "QHeaderView::section { font-size: %1px; font-weight: normal; padding: 4px 1px; }")
            .arg(kTitlePixels));
    grid_->setFont(Skin::Font(kGridPixels));
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    grid_->installEventFilter(this);
    emptyLabel_ = new QLabel(spec_.emptyText, LblBlokBaslik);
    emptyLabel_->setObjectName(spec_.emptyName);
    emptyLabel_->setAlignment(Qt::AlignCenter);
    emptyLabel_->setVisible(false);
    grid_->setVisible(false);  // until a list has rows
    group->addWidget(grid_, 1);
    group->addWidget(emptyLabel_, 1);

    // If several columns are T_AKTIF, the last one wins; the value stays -1 when there is none.
    int activeColumn = -1;
    for (int i = 0; i < spec_.columns.size(); ++i)
        if (spec_.columns[i].field == QStringLiteral("T_AKTIF")) activeColumn = i;
    grid_->setItemDelegate(
        new PassiveRowDelegate(activeColumn, RenkCevir(Oturum.RenkPasif), grid_));

    Popup = new QMenu(this);
    Popup->setObjectName(spec_.popupName);
    Popup->setFont(Skin::Font(kPopupPixels));
    P_AktifEt = Popup->addAction(QStringLiteral("Aktif Et"));
    P_AktifEt->setObjectName(QStringLiteral("P_AktifEt"));
    P_PasifEt = Popup->addAction(QStringLiteral("Pasif Et"));
    P_PasifEt->setObjectName(QStringLiteral("P_PasifEt"));
    connect(P_AktifEt, &QAction::triggered, this, [this] { P_AktifEtClick(); });
    connect(P_PasifEt, &QAction::triggered, this, [this] { P_PasifEtClick(); });
    // A right-click first makes the clicked row current, so the menu acts on that record. A click
    // on empty space keeps the current row.
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex at = grid_->indexAt(pos);
        if (at.isValid()) grid_->setCurrentIndex(at);
        PopupHazirla();
        Popup->popup(grid_->viewport()->mapToGlobal(pos));
    });
    // The list's current record follows the grid; only a click loads it.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [](const QModelIndex& current) {
                // Moving through the grid with the keyboard moves UniBosta's cursor, which
                // PopupHazirla and DurumYaz read, but leaves the form as it is.
                if (current.isValid()) Data()->UniBosta.MoveTo(current.row());
            });
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) SatirTikla(index.row());
    });

    connect(BtnSorgula, &QPushButton::clicked, this, [this] { ListeGetir(); });
    connect(CheckAktifleriGoster, &QCheckBox::toggled, this, [this] { ListeGetir(); });
    // Enter in the search field reloads the list.
    chain_->Link(E_Ara, [this] { ListeGetir(); });
}

// Close and Clear come before ListeSorgusu, so the query text is rebuilt from scratch and not
// appended to the previous one.
void TMasterDataWindow::ListeGetir() {
    Query& q = Data()->UniBosta;
    q.Close();
    q.Clear();
    ListeSorgusu(q);
    q.Open();
    ListeyiYerlestir();
}

// Replaces the formatter of each column with this field. The model receives it on the next
// SutunlariBoyutla.
void TMasterDataWindow::SutunBicimi(const QString& field, QueryModel::Formatter formatter) {
    for (Column& c : spec_.columns)
        if (c.field == field) c.formatter = std::move(formatter);
}

void TMasterDataWindow::ListeyiYerlestir() {
    const Query& q = Data()->UniBosta;
    const bool empty = !q.Active() || q.RecordCount() == 0;
    grid_->setVisible(!empty);
    emptyLabel_->setVisible(empty);
    if (!empty) SutunlariBoyutla();
}

// The titles, alignments and formatters are pushed into the model on every call. A column with an
// empty title is hidden.
void TMasterDataWindow::SutunlariBoyutla() {
    const Query& q = Data()->UniBosta;
    if (!q.Active() || q.RecordCount() == 0) return;

    QueryModel* model = Data()->DataBosta;
    int shown = 0;
    for (const Column& c : spec_.columns) {
        model->SetTitle(c.field, c.title);
        model->SetAlignment(c.field, c.alignment);
        if (c.formatter) model->SetFormatter(c.field, c.formatter);
        if (!c.title.isEmpty()) ++shown;
    }
    const int hidden = model->columnCount() - shown;
    // The grid's width beyond a fixed total, shared by the shown columns.
    const int unit = shown > 0 ? (grid_->width() - 1005) / (model->columnCount() - hidden) : 0;
    for (const Column& c : spec_.columns) {
        const int column = model->ColumnOf(c.field);
        if (column < 0) continue;
        grid_->setColumnHidden(column, c.title.isEmpty());
        if (!c.title.isEmpty()) grid_->setColumnWidth(column, qMax(0, unit + c.extraWidth));
    }
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The vertical bar appears only above 10 records, and the horizontal bar never, so the
    // columns' widths are not changed by a scroll bar coming and going.
    grid_->setVerticalScrollBarPolicy(q.RecordCount() > 10 ? Qt::ScrollBarAlwaysOn
                                                           : Qt::ScrollBarAlwaysOff);
}

bool TMasterDataWindow::eventFilter(QObject* watched, QEvent* event) {
    // FormResize: the widths follow the grid's own size, which the layout
    // settles after the window's, so the grid's resize is the one to follow.
    // Only the widths: hiding the grid from its own resize, which arrives
    // while it is being shown, would not stick.
    if (watched == grid_ && event->type() == QEvent::Resize) SutunlariBoyutla();
    return TWorkWindow::eventFilter(watched, event);
}

// Returns -1 when the query is closed, empty or past its last record. Otherwise it returns the
// query's own record number.
int TMasterDataWindow::CurrentRow() const {
    const Query& q = Data()->UniBosta;
    if (!q.Active() || q.RecordCount() == 0) return -1;
    return q.Eof() ? -1 : q.RecNo();
}

void TMasterDataWindow::PopupHazirla() {
    Query& q = Data()->UniBosta;
    if (CurrentRow() < 0) return;
    // Only a value of 1 counts as active here; any other value enables "Aktif Et".
    const bool active = q.FieldByName(QStringLiteral("T_AKTIF")).AsInteger() == 1;
    P_AktifEt->setEnabled(!active);
    P_PasifEt->setEnabled(active);
}

void TMasterDataWindow::P_AktifEtClick() {
    DurumYaz(1);
}

void TMasterDataWindow::P_PasifEtClick() {
    DurumYaz(0);
}

// The table and id field names from the spec go into the SQL text. The record id is bound, and the
// update is limited to the session's account. The name is read before the update and the reload,
// because ListeGetir reopens the query and moves its cursor.
void TMasterDataWindow::DurumYaz(int active) {
    if (CurrentRow() < 0) return;
    Query& list = Data()->UniBosta;
    const qint64 id = list.FieldByName(spec_.idField).AsInteger();
    const QString name = list.FieldByName(spec_.nameField).AsString();
    Query& g = Data()->UniGonder;
    g.Close();
    g.Clear();
    g.Add(QStringLiteral("update %1 set T_AKTIF = %2 ").arg(spec_.table).arg(active));
    g.Add(QStringLiteral(" where T_HESAPID = ") + QString::number(Oturum.HesapID));
    g.Add(QStringLiteral(" and %1 =:ID").arg(spec_.idField));
    g.Bind(QStringLiteral("ID"), id);
    g.Execute();
    Uyari(name + (active == 1 ? spec_.activatedSuffix : spec_.deactivatedSuffix), 0);
    ListeGetir();
}

// Rows outside the open query are ignored. loaded_ is the snapshot that BaskasiDegistirdi and
// UzerineYazilsinMi later compare against.
void TMasterDataWindow::SatirTikla(int row) {
    Query& q = Data()->UniBosta;
    if (!q.Active() || row < 0 || row >= q.RecordCount()) return;
    q.MoveTo(row);
    SatirYukle(q);
    loaded_ = KayitDegerleri(q);
}

// Values follow the order of spec_.savedFields, and comparisons match them by position.
QStringList TMasterDataWindow::KayitDegerleri(const Query& q) const {
    QStringList values;
    for (const ListSpec::SavedField& f : spec_.savedFields)
        values << q.FieldByName(f.field).AsString();
    return values;
}

// Returns false for a new record (nothing loaded) and when the record is no longer found.
// Otherwise it re-reads the record by E_ID into current, and it reports a change when any saved
// field's text differs from the snapshot.
bool TMasterDataWindow::BaskasiDegistirdi(Query& current) {
    if (loaded_.isEmpty()) return false;
    current.Close();
    current.Clear();
    SatirSorgusu(current);
    current.Bind(QStringLiteral("ID"), E_ID->text());
    current.Open();
    if (current.RecordCount() == 0) return false;
    current.First();
    return KayitDegerleri(current) != loaded_;
}

bool TMasterDataWindow::UzerineYazilsinMi(Query& current) {
    const QStringList now = KayitDegerleri(current);
    QString changes;
    for (int i = 0; i < spec_.savedFields.size(); ++i) {
        // value(i) gives an empty string when the snapshot is shorter, so such a field counts as
        // changed.
        if (now[i] == loaded_.value(i)) continue;
        const ListSpec::SavedField& f = spec_.savedFields[i];
        QString shown = now[i];
        // When several columns share the field, the last formatter wins. Fields without a
        // formatter show their raw text.
        for (const Column& c : spec_.columns)
            if (c.field == f.field && c.formatter)
                shown = c.formatter(current.FieldByName(f.field).Value());
        changes += QStringLiteral("\n%1 : %2").arg(f.title, shown);
    }
    const bool mine = AskYesNo(
        this, QStringLiteral("Kayıt değişmiş"),
        QStringLiteral("Siz bu kaydı düzenlerken başka bir kullanıcı değiştirdi. "
                       "Kayıttaki güncel bilgiler:\n") +
            changes +
            QStringLiteral("\n\nKendi bilgileriniz bunların üzerine kaydedilsin mi?\n"
                           "Evet: sizin bilgileriniz kaydedilir.\n"
                           "Hayır: güncel bilgiler forma alınır, hiçbir şey kaydedilmez."));
    // The snapshot moves to the current values whichever way the user answers. After "Evet", the
    // next attempt therefore passes unless someone changes the record again. After "Hayır", the
    // form shows the current values.
    loaded_ = now;
    if (!mine) {
        SatirYukle(current);
        Uyari(QStringLiteral("Kaydın güncel bilgileri forma alındı; kaydedilmedi."), 3);
    }
    return mine;
}

void TMasterDataWindow::KaydetModu(bool editing) {
    BtnKaydet->setText(editing ? QStringLiteral("Güncelle") : QStringLiteral("Kaydet"));
}

namespace {
// A duplicate key whose message contains "_ADI" counts as a name clash. Any other duplicate key is
// retried by KilitliKaydet.
bool IsNameClash(const DbError& e) {
    return e.isDuplicateKey() && e.message().contains(QStringLiteral("_ADI"));
}
}  // namespace

void TMasterDataWindow::KayitAkisi(const SaveSteps& steps) {
    Query& check = Data()->UniSQL;
    // steps.check runs the name-count query into UniSQL. A count of zero means the name is free.
    // It runs once here, outside the lock, to answer at once, and again inside the lock.
    auto nameFree = [&] {
        steps.check();
        return check.FieldByName(steps.nameCountField).AsInteger() == 0;
    };
    if (!nameFree()) return steps.nameTaken();
    if (steps.confirm && !steps.confirm()) return;
    const bool insert = E_ID->text().isEmpty();
    // A query of its own, kept across the loop, so UzerineYazilsinMi reads the record that
    // BaskasiDegistirdi just fetched.
    Query current(FrmData::kConnectionName);
    for (;;) {
        SaveResult result = SaveResult::NameTaken;
        try {
            result = KilitliKaydet(
                nameFree, [&] { return !insert && BaskasiDegistirdi(current); },
                [&] { steps.write(insert); });
        } catch (const DbError& e) {
            // A name clash thrown by the write leaves result at NameTaken and ends in
            // steps.nameTaken. Every other database error propagates.
            if (!IsNameClash(e)) throw;
        }
        if (result == SaveResult::NameTaken) return steps.nameTaken();
        if (result == SaveResult::Written) break;
        // The lock is released by now: nobody waits for the answer.
        if (!UzerineYazilsinMi(current)) return;
    }
    Uyari(steps.name->text() + (insert ? steps.savedSuffix : steps.updatedSuffix), 0);
    steps.clear();
    ListeGetir();
}

TMasterDataWindow::SaveResult TMasterDataWindow::KilitliKaydet(
    const std::function<bool()>& check, const std::function<bool()>& changedMeanwhile,
    const std::function<void()>& write) {
    // Each attempt is a new transaction. A return value leaves the lambda with its result; a
    // DbError is caught below. Only a duplicate key that is not a name clash is retried, and the
    // third failure is rethrown.
    for (int attempt = 1;; ++attempt) {
        try {
            return InTransaction(FrmData::kConnectionName, [&] {
                // Saves of one account queue here; the check then sees every
                // company (or product) the others have committed.
                LockAccountRow(Oturum.HesapID);
                if (!check()) return SaveResult::NameTaken;
                if (changedMeanwhile()) return SaveResult::ChangedMeanwhile;
                if (BeforeWriteHook()) BeforeWriteHook()();
                write();
                return SaveResult::Written;
            });
        } catch (const DbError& e) {
            // A writer that did not queue took our number: take the next one.
            if (!e.isDuplicateKey() || IsNameClash(e) || attempt >= 3) throw;
        }
    }
}

}  // namespace tavlora
