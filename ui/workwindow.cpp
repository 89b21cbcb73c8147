/*
 * Builds the frame every work window shares and runs the session steps around it. The frame is a
 * fixed-size dialog: a 35-pixel spacer and the content area, a warning line below, and a
 * RollOutPanel of help labels floating over the left edge. Each window registers itself under its
 * code, so AktifPencere can find the window named by Oturum.AktifForm. EkranAc fixes the order of
 * a window's run: close the shared queries, create the window, set AktifForm, load the help row
 * into Oturum, run the dialog modally, then delete it and clear AktifForm. Warnings go through
 * UyariGoster, which starts a counter, and each timer tick advances that counter until the line is
 * cleared.
 */
#include "ui/workwindow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <algorithm>

#include "data/config.h"
#include "data/frmdata.h"
#include "data/oturum.h"
#include "ui/skin.h"
#include "ui/widgets.h"

namespace tavlora {

namespace {

// One reference per window class, kept by code for as long as the window lives.
QHash<QString, QPointer<TWorkWindow>>& References() {
    // A QPointer entry goes null when its window is destroyed, so a stale entry reads as nullptr.
    static QHash<QString, QPointer<TWorkWindow>> refs;
    return refs;
}

const QString kTransparent = QStringLiteral("TRANSPARENT");
constexpr int kWarningHeight = 24;

QFont BoldPixels(const QFont& base, int pixels) {
    QFont f = base;
    f.setPixelSize(pixels);
    f.setBold(true);
    return f;
}

// The URL is HTML-escaped before it goes into href, so quotes or ampersands in the setting cannot
// break the attribute. The settings are loaded again for each window built.
QString HelpFooter() {
    return QStringLiteral(
               "* Yardıma ihtiyacın varsa biz <a href=\"%1\"><b><font color=\"#1565c0\" "
               "style=\"font-size:13pt\">buradayız. </font></b></a>")
        .arg(AppSettings::Load().helpUrl.toHtmlEscaped());
}

// The help texts of one window, with its code bound rather than pasted.
void AddHelpStatement(Query& q, const QString& code) {
    // Only active rows are selected, and FormAciklamaYukle reads just the first row returned.
    q.Add(QStringLiteral(" SELECT   "));
    q.Add(QStringLiteral("  F.T_FORMADI,F.T_ACIKLAMA,F.T_EGITIMLINK,F.T_WIDTH,F.T_ALT_ACIKLAMA  "));
    q.Add(QStringLiteral(" FROM OS_FORMLAR F "));
    q.Add(QStringLiteral(" WHERE F.T_FORMKOD =:FORMKOD"));
    q.Add(QStringLiteral(" AND F.T_AKTIF = 1 "));
    q.Bind(QStringLiteral("FORMKOD"), code);
}

// Any other kind, for example 3, gives an empty section and so the plain look.
QString SectionOfKind(qint64 kind) {
    if (kind == 0) return QStringLiteral("SLIDER_ON");
    if (kind == 1) return QStringLiteral("SLIDER_OFF");
    return QString();
}

}  // namespace

QString BaslikMetni(const QString& formBaslik, const QString& code) {
    // The help title may carry the labels' markup; a caption shows plain text.
    const QString plain = QTextDocumentFragment::fromHtml(formBaslik).toPlainText().simplified();
    // For example, "<b>  Stok   Kartı </b>" becomes "Stok Kartı". A title that is empty or only
    // whitespace falls back to the code.
    return plain.isEmpty() ? code : plain;
}

// AktifPencere returns a window only when AktifForm is one of these codes.
const QStringList& WorkWindowCodes() {
    static const QStringList codes{
        QStringLiteral("FrmFirmaIslemleri"), QStringLiteral("FrmStokKarti"),
        QStringLiteral("FrmAlisSatisIslemleri"), QStringLiteral("FrmOdemeIslemleri"),
        QStringLiteral("FrmAlisSatisTakip")};
    return codes;
}

TWorkWindow::TWorkWindow(const QString& code, QWidget* parent) : QDialog(parent), code_(code) {
    setObjectName(code);
    setWindowTitle(code);
    // A window does not inherit its parent's font: the frame sets the design's.
    setFont(Skin::Font());
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientWidth, kClientHeight);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    sPanel3 = new QWidget(this);
    sPanel3->setObjectName(QStringLiteral("sPanel3"));
    // The spacer reserves room under the panel's 34-pixel strip, so the content starts right of
    // it. The panel itself is not part of any layout.
    sPanel3->setFixedWidth(35);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("Content"));
    row->addWidget(sPanel3);
    row->addWidget(content_, 1);
    outer->addLayout(row, 1);

    LblUyari = new QLabel(this);
    LblUyari->setObjectName(QStringLiteral("LblUyari"));
    LblUyari->setFixedHeight(kWarningHeight);
    LblUyari->setAlignment(Qt::AlignCenter);
    LblUyari->setFont(BoldPixels(font(), 19));
    // The warning line starts transparent and takes a look only when a warning is shown.
    Skin::SetSection(LblUyari, kTransparent);
    outer->addWidget(LblUyari);

    // The help panel floats over the content's left edge and rolls out above it.
    PanelBaslik = new RollOutPanel(this);
    PanelBaslik->setObjectName(QStringLiteral("PanelBaslik"));
    PanelBaslik->SetCaption(QStringLiteral("Gelir İşlemleri"));
    auto* help = new QVBoxLayout(PanelBaslik->Body());
    help->setContentsMargins(8, 4, 8, 4);
    help->setSpacing(4);
    LblFormBaslik = new HtmlLabel(PanelBaslik->Body());
    LblFormBaslik->setObjectName(QStringLiteral("LblFormBaslik"));
    LblFormBaslik->setFixedHeight(40);
    LblFormBaslik->setAlignment(Qt::AlignCenter);
    LblFormBaslik->setFont(BoldPixels(font(), 19));
    LblFormAciklama = new HtmlLabel(PanelBaslik->Body());
    LblFormAciklama->setObjectName(QStringLiteral("LblFormAciklama"));
    LblFormAciklama->setWordWrap(true);
    LblFormAciklama->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblFormEgitim = new HtmlLabel(PanelBaslik->Body());
    LblFormEgitim->setObjectName(QStringLiteral("LblFormEgitim"));
    LblFormEgitim->setFixedHeight(26);
    LblFormAltAciklama = new HtmlLabel(PanelBaslik->Body());
    LblFormAltAciklama->setObjectName(QStringLiteral("LblFormAltAciklama"));
    LblFormAltAciklama->setFixedHeight(26);
    LblFormAltAciklama->setText(HelpFooter());
    help->addWidget(LblFormBaslik);
    help->addWidget(LblFormAciklama, 1);
    help->addWidget(LblFormEgitim);
    help->addWidget(LblFormAltAciklama);
    // The panel's first height is the client height less the warning line, and resizeEvent keeps
    // it in step after that.
    PanelBaslik->setGeometry(0, 0, RollOutPanel::kStripWidth, kClientHeight - kWarningHeight);
    PanelBaslik->raise();

    // Inserting overwrites any earlier entry for the same code, so the newest window of a code
    // wins.
    References().insert(code_, this);
}

TWorkWindow::~TWorkWindow() {
    auto& refs = References();
    auto it = refs.find(code_);
    // The entry is erased only if it is null or this window. Destroying an older window therefore
    // never drops a newer window's entry.
    if (it != refs.end() && (it->isNull() || it->data() == this)) refs.erase(it);
}

void TWorkWindow::FormActivate() {
    setWindowTitle(BaslikMetni(Oturum.FormBaslik, code_));
    // The title is always set. With no help row, the panel keeps its default caption and whatever
    // texts it already had.
    if (Oturum.FormBaslik.isEmpty()) return;
    PanelBaslik->SetCaption(Oturum.FormBaslik);
    LblFormBaslik->setText(Oturum.FormBaslik);
    LblFormAciklama->setText(Oturum.FormAciklama);
    LblFormEgitim->setText(Oturum.FormEgitim);
    // A stored width beyond the window would push the panel past its edge.
    PanelBaslik->SetExpandedWidth(
        static_cast<int>(std::clamp<qint64>(Oturum.FormGenislik, 0, kClientWidth)));
    LblFormAltAciklama->setText(Oturum.FormAltAciklama);
}

void TWorkWindow::FormClose() {
    // Once AktifForm is cleared, AktifPencere and the warning functions no longer reach this
    // window.
    Oturum.AktifForm.clear();
}

void TWorkWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // This runs each time the window becomes active, not when it loses activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TWorkWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shown before any activation (no window manager yet) it is named already.
    setWindowTitle(BaslikMetni(Oturum.FormBaslik, code_));
    const QScreen* s = screen();
    // A show started by code, such as exec, centres the window on the screen's available area. A
    // spontaneous show leaves the position alone.
    if (s && !event->spontaneous()) move(s->availableGeometry().center() - rect().center());
}

void TWorkWindow::done(int result) {
    // accept() and reject() both reach done, so the session is cleared before the dialog hides.
    FormClose();
    QDialog::done(result);
}

void TWorkWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    PanelBaslik->setGeometry(PanelBaslik->x(), 0, PanelBaslik->width(),
                             height() - LblUyari->height());
}

void TWorkWindow::keyPressEvent(QKeyEvent* event) {
    // Escape does not close a window with typing in it, and Enter belongs to the
    // window's own field chain rather than to a default button.
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Accepting the key here keeps QDialog from rejecting on Escape or pressing a default
            // button on Enter.
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void EkranAc(const std::function<TWorkWindow*()>& create, const QString& code) {
    // If create() throws, nothing has been set yet, so it stays outside the try.
    SorgulariKapat();
    TWorkWindow* window = create();
    try {
        Oturum.AktifForm = code;
        FormAciklamaYukle();
        window->exec();
    } catch (...) {
        delete window;
        // The window never got to close itself; it is not open any more.
        Oturum.AktifForm.clear();
        throw;
    }
    delete window;
    // However the modal run ended, no window of this code is open now.
    if (Oturum.AktifForm == code) Oturum.AktifForm.clear();
}

TWorkWindow* AktifPencere() {
    // The lookup is two-step: AktifForm must be a known code, and then a live registered window
    // must exist for it.
    if (!WorkWindowCodes().contains(Oturum.AktifForm)) return nullptr;
    return References().value(Oturum.AktifForm).data();
}

// A null window skips the text, but the kind and the look are still applied, and they go to the
// active window, which may differ from the one passed.
void UyariGoster(TWorkWindow* window, const QString& text, int kind) {
    if (window) window->LblUyari->setText(text);
    Oturum.UyariTuru = kind;
    UyariGorunumuUygula();
}

void FormAciklamaYukle() {
    Query& q = Data()->UniSQL;
    // The shared UniSQL query is closed and cleared before the statement is built, so the
    // statements of earlier callers do not pile up.
    q.Close();
    q.Clear();
    AddHelpStatement(q, Oturum.AktifForm);
    q.Open();
    // With no row, the four texts are cleared but FormGenislik keeps its earlier value.
    if (q.RecordCount() == 0) {
        Oturum.FormBaslik.clear();
        Oturum.FormAciklama.clear();
        Oturum.FormEgitim.clear();
        Oturum.FormAltAciklama.clear();
        return;
    }
    q.First();
    Oturum.FormBaslik = q.FieldByName(QStringLiteral("T_FORMADI")).AsString();
    Oturum.FormAciklama = q.FieldByName(QStringLiteral("T_ACIKLAMA")).AsString();
    Oturum.FormEgitim = q.FieldByName(QStringLiteral("T_EGITIMLINK")).AsString();
    Oturum.FormAltAciklama = q.FieldByName(QStringLiteral("T_ALT_ACIKLAMA")).AsString();
    Oturum.FormGenislik = q.FieldByName(QStringLiteral("T_WIDTH")).AsInteger();
}

void UyariGorunumuUygula() {
    const QString section = SectionOfKind(Oturum.UyariTuru);
    if (TWorkWindow* w = AktifPencere()) Skin::SetSection(w->LblUyari, section);
    // A counter of 1 starts the ageing, and 0 means no warning is running.
    Oturum.UyariSayac = 1;
}

void UyariSayacIlerlet() {
    if (Oturum.UyariSayac == 0) return;
    ++Oturum.UyariSayac;
    // For example, with UyariSuresi 5, ticks raise the counter to 2, 3 and 4 and return, and the
    // fourth tick reaches 5 and clears the line. A value of 2 or less clears it on the first tick.
    if (Oturum.UyariSayac < Oturum.UyariSuresi) return;
    if (TWorkWindow* w = AktifPencere()) {
        Skin::SetSection(w->LblUyari, kTransparent);
        w->LblUyari->clear();
    }
    Oturum.UyariSayac = 0;
}

void SorgulariKapat() {
    FrmData* data = Data();
    // Without the data module there is nothing to close. Otherwise each of these six queries is
    // closed.
    if (!data) return;
    for (Query* q : {&data->UniBosta, &data->UniSQL, &data->UniGonder, &data->UniGelir,
                     &data->UniGider, &data->UniBorc})
        q->Close();
}

}  // namespace tavlora
