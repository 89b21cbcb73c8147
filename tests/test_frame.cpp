// The work-window frame: opening and destroying windows, help texts, the
// warning line and its clearing, the skin's looks and the panel widgets.
#include <QApplication>
#include <QEnterEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "data/config.h"
#include "data/oturum.h"
#include "dbtest.h"
#include "pixels.h"
#include "ui/skin.h"
#include "ui/widgets.h"
#include "ui/workwindow.h"

using namespace tavlora;
using tavlora::testing::DbTest;

namespace {

// Both codes have help rows in `OS_FORMLAR`; tests edit or remove the row of one of them to change
// what a window opening finds.
const QString kFirma = QStringLiteral("FrmFirmaIslemleri");
const QString kStok = QStringLiteral("FrmStokKarti");

// A work window that counts its activations, as the windows with own steps do.
class ProbeWindow : public TWorkWindow {
public:
    explicit ProbeWindow(const QString& code) : TWorkWindow(code) {}
    // Counted after the base steps have run; tests compare counts before and after reactivating a
    // window.
    int activations = 0;

    // The base activation goes first, so the frame's own steps are done by the time a test sees
    // the count rise.
    void FormActivate() override {
        TWorkWindow::FormActivate();
        ++activations;
    }
};

class FrameTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // `Oturum` is a global session shared by every window helper; resetting it keeps active
        // form, warning counter and help texts from leaking out of earlier tests.
        Oturum = TOturum{};
    }

    // Opens `code` through EkranAc; `inspect` sees the modal window once it is
    // active, after which the window is closed as the user would.
    void OpenAndInspect(const QString& code, const std::function<void(ProbeWindow*)>& inspect) {
        // Set only when `inspect` ran, so a window that never became modal is reported after
        // `EkranAc` returns.
        bool inspected = false;
        // A timer of this call only: it must not outlive a failed opening.
        QTimer timer;
        timer.setSingleShot(true);
        // `EkranAc` blocks in the window's modal run, so the check has to come from a zero timer
        // that fires inside that run.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* w = dynamic_cast<ProbeWindow*>(QApplication::activeModalWidget());
            // Without a modal ProbeWindow there is nothing to close; `inspected` stays false and
            // the test fails below.
            if (!w) return;
            // Waiting for activation lets `FormActivate` load the help texts before `inspect`
            // looks at them.
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            inspect(w);
            inspected = true;
            // Closing ends the modal run, so `EkranAc` can return.
            w->close();
        });
        timer.start(0);
        EkranAc([&] { return new ProbeWindow(code); }, code);
        EXPECT_TRUE(inspected) << "no modal work window was shown";
    }

    // Renders the window and reads the colour of the warning line's background.
    static QColor WarningBackground(TWorkWindow& w) {
        const QImage shot = w.grab().toImage();
        // Samples a point 12 pixels in from the label's left edge, halfway down, in a grab of the
        // whole window, so the label's background is read as painted within its window.
        return shot.pixelColor(w.LblUyari->mapTo(&w, QPoint(12, w.LblUyari->height() / 2)));
    }
};

// Opening through `EkranAc` must close the shared queries, make the window active, load its help
// row into the session and its labels, and after the modal run destroy the window and clear the
// active form.
TEST_F(FrameTest, EkranAcShowsTheFrameWithTheWindowsHelpTexts) {
    // A filled `DataBosta` beforehand makes its emptying visible once the window is up.
    Query& bosta = data_->UniBosta;
    bosta.Add(QStringLiteral("SELECT T_FORMKOD FROM OS_FORMLAR"));
    bosta.Open();
    ASSERT_GT(data_->DataBosta->rowCount(), 0);

    // A QPointer turns null when the window is deleted, which the check after the modal run relies
    // on.
    QPointer<TWorkWindow> opened;
    OpenAndInspect(kFirma, [&](ProbeWindow* w) {
        opened = w;
        // Step 1 closed the shared queries before the window came up.
        EXPECT_EQ(data_->DataBosta->rowCount(), 0);
        EXPECT_EQ(Oturum.AktifForm, kFirma);
        EXPECT_EQ(AktifPencere(), w);
        EXPECT_GE(w->activations, 1);

        EXPECT_EQ(w->objectName(), kFirma);
        // Named in Turkish from the help row, in the main window's type size.
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Firma İşlemleri"));
        // The window uses the skin's base pixel size.
        EXPECT_EQ(w->font().pixelSize(), Skin::kBasePixels);
        // The frame's fixed size; the panel tests below use the same 551 height.
        EXPECT_EQ(w->size(), QSize(1044, 551));
        for (const char* name : {"PanelBaslik", "LblFormBaslik", "LblFormAciklama", "LblFormEgitim",
                                 "LblFormAltAciklama", "sPanel3", "LblUyari"})
            EXPECT_NE(w->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;

        // The description is read straight from the table and compared with both the session and
        // the label.
        const QVariant aciklama = Scalar(QStringLiteral(
            "SELECT T_ACIKLAMA FROM OS_FORMLAR WHERE T_FORMKOD='FrmFirmaIslemleri'"));
        EXPECT_EQ(Oturum.FormBaslik, QStringLiteral("Firma İşlemleri"));
        EXPECT_EQ(Oturum.FormAciklama, aciklama.toString());
        // The panel's expanded width is the help row's width, 320 here, while the panel itself
        // starts rolled in at strip width.
        EXPECT_EQ(Oturum.FormGenislik, 320);
        EXPECT_EQ(w->PanelBaslik->Caption(), QStringLiteral("Firma İşlemleri"));
        EXPECT_EQ(w->LblFormBaslik->text(), QStringLiteral("Firma İşlemleri"));
        EXPECT_EQ(w->LblFormAciklama->text(), aciklama.toString());
        EXPECT_EQ(w->LblFormEgitim->text(), Oturum.FormEgitim);
        EXPECT_EQ(w->LblFormAltAciklama->text(), Oturum.FormAltAciklama);
        EXPECT_EQ(w->PanelBaslik->ExpandedWidth(), 320);
        EXPECT_FALSE(w->PanelBaslik->IsRolledOut());
        EXPECT_EQ(w->PanelBaslik->width(), RollOutPanel::kStripWidth);
        EXPECT_TRUE(w->LblUyari->text().isEmpty());
        // A fresh window starts with an empty warning line in the transparent section.
        EXPECT_EQ(Skin::Section(w->LblUyari), QStringLiteral("TRANSPARENT"));
    });
    EXPECT_TRUE(opened.isNull()) << "the window outlived its modal run";
    // After the modal run the session names no active form, and `AktifPencere` finds no window.
    EXPECT_TRUE(Oturum.AktifForm.isEmpty());
    EXPECT_EQ(AktifPencere(), nullptr);
}

// With the help row deleted or inactive, opening clears all four session help texts, while the
// caption and footer keep what the window was built with.
TEST_F(FrameTest, WithoutAnActiveHelpRowTheInitialCaptionAndFooterStay) {
    // A window built directly, without `EkranAc`, shows the initial footer, which carries the
    // configured help address HTML-escaped.
    const QString footer = ProbeWindow(kFirma).LblFormAltAciklama->text();
    EXPECT_TRUE(footer.startsWith(QStringLiteral("* Yardıma ihtiyacın varsa biz ")));
    EXPECT_TRUE(footer.contains(AppSettings::Load().helpUrl.toHtmlEscaped()));
    EXPECT_TRUE(footer.contains(QStringLiteral("buradayız. ")));

    struct Arrangement {
        const QString& code;
        const char* sql;
    };
    const Arrangement arrangements[] = {
        {kFirma, "DELETE FROM OS_FORMLAR WHERE T_FORMKOD='FrmFirmaIslemleri'"},
        {kStok, "UPDATE OS_FORMLAR SET T_AKTIF=0 WHERE T_FORMKOD='FrmStokKarti'"},
    };
    for (const Arrangement& a : arrangements) {
        SCOPED_TRACE(a.sql);
        Exec(QString::fromLatin1(a.sql));
        // Values of the previously opened window must not survive.
        Oturum.FormBaslik = QStringLiteral("Eski");
        Oturum.FormAciklama = Oturum.FormEgitim = Oturum.FormAltAciklama = QStringLiteral("Eski");
        OpenAndInspect(a.code, [&](ProbeWindow* w) {
            EXPECT_TRUE(Oturum.FormBaslik.isEmpty());
            EXPECT_TRUE(Oturum.FormAciklama.isEmpty());
            EXPECT_TRUE(Oturum.FormEgitim.isEmpty());
            EXPECT_TRUE(Oturum.FormAltAciklama.isEmpty());
            // The panel's initial caption is expected here, not a text from the help row.
            EXPECT_EQ(w->PanelBaslik->Caption(), QStringLiteral("Gelir İşlemleri"));
            EXPECT_EQ(w->LblFormAltAciklama->text(), footer);
            EXPECT_TRUE(w->LblFormBaslik->text().isEmpty());
        });
    }
}

// A window code holding quotes must reach the help statement as a bound value: loading throws
// nothing and matches no row, so the title stays empty.
TEST_F(FrameTest, TheWindowCodeIsBoundNotPasted) {
    Oturum.AktifForm = QStringLiteral("x' OR '1'='1");
    EXPECT_NO_THROW(FormAciklamaYukle());
    EXPECT_TRUE(Oturum.FormBaslik.isEmpty());
}

// Each opening re-reads the help row and starts with an empty, transparent warning line, even if
// an earlier window left a warning pending.
TEST_F(FrameTest, ReopeningReloadsHelpTextsAndStartsWithAnEmptyWarningLine) {
    Oturum.UyariSuresi = 3;
    OpenAndInspect(kStok, [&](ProbeWindow* w) {
        EXPECT_EQ(w->LblFormBaslik->text(), QStringLiteral("Ürün Tanımlama"));
        UyariGoster(w, QStringLiteral("Kaydedildi."), 0);
        EXPECT_EQ(Skin::Section(w->LblUyari), QStringLiteral("SLIDER_ON"));
    });
    // The warning was still pending when its window went; ageing it touches no window.
    UyariSayacIlerlet();
    UyariSayacIlerlet();
    EXPECT_EQ(Oturum.UyariSayac, 0);

    // Title and width changed between openings must appear on the next one.
    Exec(
        QStringLiteral("UPDATE OS_FORMLAR SET T_FORMADI='Ürün Kartları', T_WIDTH=400 "
                       "WHERE T_FORMKOD='FrmStokKarti'"));
    OpenAndInspect(kStok, [&](ProbeWindow* w) {
        EXPECT_EQ(w->LblFormBaslik->text(), QStringLiteral("Ürün Kartları"));
        EXPECT_EQ(w->PanelBaslik->ExpandedWidth(), 400);
        EXPECT_TRUE(w->LblUyari->text().isEmpty());
        EXPECT_EQ(Skin::Section(w->LblUyari), QStringLiteral("TRANSPARENT"));
    });
}

// With the help table renamed the help statement fails; `EkranAc` must pass `DbError` to the
// caller and delete the window it made.
TEST_F(FrameTest, EkranAcDestroysTheWindowWhenTheHelpStatementFails) {
    Exec(QStringLiteral("RENAME TABLE OS_FORMLAR TO OS_FORMLAR_YEDEK"));
    // The scope guard renames the table back even when an assertion ends the test early.
    const auto restore = qScopeGuard(
        [this] { Exec(QStringLiteral("RENAME TABLE OS_FORMLAR_YEDEK TO OS_FORMLAR")); });
    // Should the window come up after all, close it so the test fails instead of hanging.
    QTimer closer;
    // If a window does come up, closing it ends the modal run, so the test fails instead of
    // waiting forever.
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    closer.start(0);

    QPointer<TWorkWindow> created;
    try {
        // The factory records the window it creates, so the test can see it was deleted.
        EkranAc(
            [&] {
                created = new ProbeWindow(kFirma);
                return created.data();
            },
            kFirma);
        ADD_FAILURE() << "the failing statement did not reach the caller";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("OS_FORMLAR")))
            << e.message().toStdString();
    }
    EXPECT_TRUE(created.isNull()) << "the window was left behind";
    EXPECT_EQ(AktifPencere(), nullptr);
    EXPECT_TRUE(Oturum.AktifForm.isEmpty());
}

// `suresi` is the warning time stored in the session.
struct AgeCase {
    qint64 suresi;
    int ticksShown;  // ticks after which the warning is still there
};

TEST_F(FrameTest, AWarningIsClearedAfterTheWarningTime) {
    // A warning stays through `suresi - 1` ticks and is cleared on the next one, but never later
    // than the first tick: 5 shows for 3 ticks and clears on the 4th, 3 shows for 1, and 2, 1, 0
    // and -4 clear on the first tick.
    const AgeCase cases[] = {{5, 3}, {3, 1}, {2, 0}, {1, 0}, {0, 0}, {-4, 0}};
    for (const AgeCase& c : cases) {
        SCOPED_TRACE(c.suresi);
        ProbeWindow w(kStok);
        Oturum.AktifForm = kStok;
        Oturum.UyariSuresi = c.suresi;
        // Kind 1 is shown in the SLIDER_OFF section.
        UyariGoster(&w, QStringLiteral("Ürün kaydedildi."), 1);
        // Showing a warning sets the count to 1; each tick then advances it.
        EXPECT_EQ(Oturum.UyariSayac, 1);
        for (int i = 0; i < c.ticksShown; ++i) {
            UyariSayacIlerlet();
            EXPECT_EQ(w.LblUyari->text(), QStringLiteral("Ürün kaydedildi."));
            EXPECT_EQ(Skin::Section(w.LblUyari), QStringLiteral("SLIDER_OFF"));
        }
        UyariSayacIlerlet();
        EXPECT_TRUE(w.LblUyari->text().isEmpty());
        EXPECT_EQ(Skin::Section(w.LblUyari), QStringLiteral("TRANSPARENT"));
        EXPECT_EQ(Oturum.UyariSayac, 0);
        // Nothing is pending any more: later ticks change nothing.
        w.LblUyari->setText(QStringLiteral("elle"));
        // With the count back at 0 nothing is pending, so a tick must leave the hand-set text
        // alone.
        UyariSayacIlerlet();
        EXPECT_EQ(w.LblUyari->text(), QStringLiteral("elle"));
    }
}

// A new warning sets the count back to 1: with a warning time of 3, the first tick takes it to 2,
// the second warning resets it to 1, the next tick to 2 leaves "İkinci" shown, and the one after
// that clears it.
TEST_F(FrameTest, ASecondWarningRestartsTheCount) {
    ProbeWindow w(kFirma);
    Oturum.AktifForm = kFirma;
    Oturum.UyariSuresi = 3;
    UyariGoster(&w, QStringLiteral("Birinci"), 0);
    UyariSayacIlerlet();
    UyariGoster(&w, QStringLiteral("İkinci"), 1);
    UyariSayacIlerlet();
    EXPECT_EQ(w.LblUyari->text(), QStringLiteral("İkinci"));
    EXPECT_EQ(Skin::Section(w.LblUyari), QStringLiteral("SLIDER_OFF"));
    UyariSayacIlerlet();
    EXPECT_TRUE(w.LblUyari->text().isEmpty());
}

// Each warning kind paints its own background, no two alike and none like the empty line, and
// clearing brings back the plain look.
TEST_F(FrameTest, EachKindHasItsOwnLook) {
    Skin::Apply(*qApp);
    ProbeWindow w(kFirma);
    w.show();
    Oturum.AktifForm = kFirma;
    // The background before any warning, which every clearing must bring back.
    const QColor none = WarningBackground(w);
    struct KindCase {
        int kind;
        const char* section;
    };
    // Kinds 0 and 1 have named sections; kinds 3 and 7 use the empty section.
    const KindCase cases[] = {{0, "SLIDER_ON"}, {1, "SLIDER_OFF"}, {3, ""}, {7, ""}};
    QList<QColor> looks{none};
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        UyariGoster(&w, QStringLiteral("İleti"), c.kind);
        EXPECT_EQ(Skin::Section(w.LblUyari), QString::fromLatin1(c.section));
        EXPECT_EQ(Oturum.UyariTuru, c.kind);
        // Kind 7's colour is not added, so only the none look and kinds 0, 1 and 3 are required to
        // differ.
        if (c.kind != 7) looks.append(WarningBackground(w));
        // A warning time of 2 lets a single tick clear each kind.
        Oturum.UyariSuresi = 2;
        UyariSayacIlerlet();
        EXPECT_EQ(Skin::Section(w.LblUyari), QStringLiteral("TRANSPARENT"));
        EXPECT_EQ(WarningBackground(w), none);
    }
    // Every pair of collected looks must differ.
    for (int i = 0; i < looks.size(); ++i)
        for (int j = i + 1; j < looks.size(); ++j)
            EXPECT_NE(looks[i], looks[j]) << "looks " << i << " and " << j << " are alike";
}

// Without an active form, or with the main form active, `AktifPencere` finds no work window:
// applying the look changes no label, yet the count still starts at 1 and two ticks age it to 0.
TEST_F(FrameTest, AWarningWithoutAnOpenWorkWindowChangesNoLook) {
    ProbeWindow w(kFirma);
    Oturum.UyariSuresi = 3;
    for (const QString& aktif : {QString(), QStringLiteral("FrmAnaForm")}) {
        SCOPED_TRACE(aktif.toStdString());
        Oturum.AktifForm = aktif;
        EXPECT_EQ(AktifPencere(), nullptr);
        Oturum.UyariTuru = 0;
        UyariGorunumuUygula();
        EXPECT_EQ(Skin::Section(w.LblUyari), QStringLiteral("TRANSPARENT"));
        EXPECT_EQ(Oturum.UyariSayac, 1);
        w.LblUyari->setText(QStringLiteral("dokunulmaz"));
        UyariSayacIlerlet();
        UyariSayacIlerlet();
        EXPECT_EQ(Oturum.UyariSayac, 0);
        EXPECT_EQ(w.LblUyari->text(), QStringLiteral("dokunulmaz"));
    }
}

// The help panel rolls out when the pointer enters and back to strip width when it leaves; the
// width of 0 keeps the strip, and 5000 is cut to the window's 1044.
TEST_F(FrameTest, TheHelpPanelRollsOutWhileThePointerRestsOnIt) {
    struct WidthCase {
        qint64 genislik;
        int expected;
    };
    const WidthCase cases[] = {{300, 300}, {0, RollOutPanel::kStripWidth}, {5000, 1044}};
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.genislik);
        ProbeWindow w(kFirma);
        w.show();
        Oturum.FormBaslik = QStringLiteral("Firma İşlemleri");
        Oturum.FormGenislik = c.genislik;
        // Called directly, so the session's title and width set above are applied without opening
        // the window through `EkranAc`.
        w.FormActivate();
        RollOutPanel* panel = w.PanelBaslik;
        // Rolled in, the panel is a strip at the left edge, 24 pixels shorter than the 551-high
        // window.
        EXPECT_EQ(panel->geometry(), QRect(0, 0, RollOutPanel::kStripWidth, 551 - 24));
        EXPECT_FALSE(panel->Body()->isVisible());

        const QPointF at(5, 100);
        // An enter event sent straight to the panel, so no real pointer movement is needed.
        QEnterEvent enter(at, at, panel->mapToGlobal(at));
        QApplication::sendEvent(panel, &enter);
        EXPECT_TRUE(panel->IsRolledOut());
        EXPECT_EQ(panel->geometry(), QRect(0, 0, c.expected, 551 - 24));
        EXPECT_TRUE(panel->Body()->isVisible());
        EXPECT_TRUE(w.LblFormBaslik->isVisible());

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(panel, &leave);
        EXPECT_FALSE(panel->IsRolledOut());
        EXPECT_EQ(panel->width(), RollOutPanel::kStripWidth);
        EXPECT_FALSE(panel->Body()->isVisible());
    }
}

// Clicking along the footer must hit its link and pass exactly one URL, the configured help
// address, to the link opener.
TEST_F(FrameTest, TheFooterLinkOpensTheHelpSite) {
    QList<QUrl> opened;
    // The previous opener is kept, so it can be put back before the asserts; the recording lambda
    // refers to the local list.
    const auto previous = HtmlLabel::SetLinkOpener([&](const QUrl& url) { opened.append(url); });
    ProbeWindow w(kFirma);
    w.show();
    // Rolling the panel out makes the footer visible and laid out at the panel's width before it
    // is clicked.
    w.PanelBaslik->SetExpandedWidth(320);
    w.PanelBaslik->RollOut();
    HtmlLabel* footer = w.LblFormAltAciklama;
    // Click along the line until the link is hit.
    for (int x = 1; x < footer->width() && opened.isEmpty(); x += 3)
        QTest::mouseClick(footer, Qt::LeftButton, {}, QPoint(x, footer->height() / 2));
    // Put back before the ASSERT, so an early exit never leaves a lambda that refers to a finished
    // test's local list.
    HtmlLabel::SetLinkOpener(previous);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(AppSettings::Load().helpUrl));
}

// Each activation of the work window, not only the first, runs its own steps; losing activation to
// another window does not.
TEST_F(FrameTest, ActivationRunsTheWindowsOwnStepsEachTime) {
    OpenAndInspect(kFirma, [&](ProbeWindow* w) {
        const int first = w->activations;
        EXPECT_GE(first, 1);
        // A dialog parented to the work window may be activated during the window's modal run.
        QDialog other(w);  // a window that the modal run lets through
        other.show();
        QApplication::setActiveWindow(&other);
        EXPECT_FALSE(w->isActiveWindow());
        EXPECT_EQ(w->activations, first);
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(w->isActiveWindow());
        // Coming back to the work window runs `FormActivate` exactly once more.
        EXPECT_EQ(w->activations, first + 1);
    });
}

// `SorgulariKapat` closes the shared queries, those opened here and those that were not, empties
// their models and keeps each statement's text.
TEST_F(FrameTest, SorgulariKapatEmptiesTheGridsAndKeepsTheStatements) {
    for (Query* q : {&data_->UniBosta, &data_->UniSQL, &data_->UniGelir, &data_->UniBorc}) {
        q->Add(QStringLiteral("SELECT T_FORMKOD FROM OS_FORMLAR"));
        q->Open();
    }
    ASSERT_GT(data_->DataBosta->rowCount(), 0);
    // The models emptied here are checked by row count; the queries by their `Active` state below.
    SorgulariKapat();
    EXPECT_EQ(data_->DataBosta->rowCount(), 0);
    EXPECT_EQ(data_->DataGelir->rowCount(), 0);
    for (Query* q : {&data_->UniBosta, &data_->UniSQL, &data_->UniGonder, &data_->UniGelir,
                     &data_->UniGider, &data_->UniBorc})
        EXPECT_FALSE(q->Active());
    // The statement survives closing, so the query can be opened again unchanged.
    EXPECT_EQ(data_->UniBosta.Text(), QStringLiteral("SELECT T_FORMKOD FROM OS_FORMLAR"));
}

// The title is the help row's name with HTML tags removed; when nothing but whitespace is left, or
// the name is empty, the window's code is used.
TEST_F(FrameTest, TheCaptionIsTheHelpRowsNameOrElseTheCode) {
    struct TitleCase {
        const char* formBaslik;
        const char* title;
    };
    const TitleCase cases[] = {
        {"Ürün Tanımlama", "Ürün Tanımlama"},
        {"<b>Ürün</b> <font color=\"#1565c0\">Tanımlama</font>", "Ürün Tanımlama"},
        {"", "FrmStokKarti"},
        {"<b> </b>", "FrmStokKarti"},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.formBaslik);
        // Set before the window is built, since its title is expected as soon as it is shown.
        Oturum.FormBaslik = QString::fromUtf8(c.formBaslik);
        ProbeWindow w(kStok);
        w.show();
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.title));
    }

    // A window without an active help row is named by its code.
    Exec(QStringLiteral("UPDATE OS_FORMLAR SET T_AKTIF = 0 WHERE T_FORMKOD = 'FrmFirmaIslemleri'"));
    // With its help row inactive, an opened window is titled by its code.
    OpenAndInspect(kFirma, [&](ProbeWindow* w) { EXPECT_EQ(w->windowTitle(), kFirma); });
}

// Turning the hue offset recolours the accent, the palette highlight and existing controls, while
// the success look stays; -240 gives the same hue as +120, and 0 restores the first colours.
TEST(SkinTest, TheHueOffsetTurnsTheColoursOfEveryWindow) {
    Skin::Apply(*qApp);
    Skin::SetHueOffset(0);
    QLabel plain;
    Skin::SetSection(&plain, QString());
    QLabel success;
    Skin::SetSection(&success, QStringLiteral("SLIDER_ON"));
    for (QLabel* l : {&plain, &success}) l->resize(60, 20);
    const auto colourOf = [](QLabel& l) { return l.grab().toImage().pixelColor(10, 10); };
    // The accent at offset 0, the base for the expected turned hue.
    const QColor accent = Skin::Color(Skin::Role::Accent);
    const QColor plainBefore = colourOf(plain);
    const QColor successBefore = colourOf(success);

    Skin::SetHueOffset(120);
    EXPECT_EQ(Skin::HueOffset(), 120);
    // Hue arithmetic wraps at 360: an accent hue of 300 turned by 120 is expected at 60.
    EXPECT_EQ(Skin::Color(Skin::Role::Accent).hsvHue(), (accent.hsvHue() + 120) % 360);
    EXPECT_EQ(qApp->palette().color(QPalette::Highlight), Skin::Color(Skin::Role::Accent));
    // Already-existing labels must be repainted in the new hue, not only new ones.
    EXPECT_NE(colourOf(plain), plainBefore) << "an existing control kept the old hue";
    // Success and error keep their meaning whatever the theme.
    EXPECT_EQ(colourOf(success), successBefore);

    // -240 + 360 = 120, so the accent hue is expected to match the +120 case.
    Skin::SetHueOffset(-240);  // the same turn, counted the other way
    EXPECT_EQ(Skin::Color(Skin::Role::Accent).hsvHue(), (accent.hsvHue() + 120) % 360);
    Skin::SetHueOffset(0);
    EXPECT_EQ(Skin::Color(Skin::Role::Accent), accent);
    EXPECT_EQ(colourOf(plain), plainBefore);
}

// The badge shows every count, 0 included, sits over its button's top-right corner, widens for
// longer numbers, follows the button when it moves, and hides and shows with it.
TEST(CountBadgeTest, ShowsEveryCountOnTheAnchorsCorner) {
    QWidget bar;
    bar.resize(400, 25);
    auto* button = new QPushButton(&bar);
    button->setGeometry(200, 0, 30, 25);
    CountBadge badge(button);
    bar.show();
    EXPECT_EQ(badge.Text(), QStringLiteral("0"));
    EXPECT_TRUE(badge.isVisible()) << "a count of 0 is shown as well";
    EXPECT_TRUE(badge.geometry().contains(button->geometry().topRight()));

    // The width for one digit, against which the three-digit count must be wider.
    const int narrow = badge.width();
    badge.SetCount(128);
    EXPECT_EQ(badge.Text(), QStringLiteral("128"));
    EXPECT_GT(badge.width(), narrow);
    EXPECT_TRUE(badge.geometry().contains(button->geometry().topRight()));

    // The badge keeps to the button's corner after the button moves.
    button->move(40, 0);
    EXPECT_TRUE(badge.geometry().contains(button->geometry().topRight()));
    button->hide();
    EXPECT_FALSE(badge.isVisible());
    button->show();
    EXPECT_TRUE(badge.isVisible());
}

// On a compact tool button with a red 20×20 icon, the badge must never cover the icon's drawn
// pixels, for counts from one to four digits.
TEST(CountBadgeTest, KeepsClearOfTheAnchorsIcon) {
    Skin::Apply(*qApp);
    QWidget bar;
    bar.resize(400, 25);
    auto* button = new QToolButton(&bar);
    button->setGeometry(200, 0, 30, 25);
    // The `compact` property gives the button the same styling as the status bar's buttons.
    button->setProperty("compact", true);  // as the status bar's buttons
    QPixmap icon(20, 20);
    icon.fill(Qt::red);
    button->setIcon(icon);
    button->setIconSize(icon.size());
    CountBadge badge(button);
    bar.show();
    for (int count : {0, 7, 42, 1234}) {
        SCOPED_TRACE(count);
        badge.SetCount(count);
        const QImage shot = bar.grab().toImage();
        // The bounding box of strongly red pixels in the grab is taken as where the icon was
        // drawn.
        const QRect drawn = tavlora::testing::InkBounds(
            shot, [](const QColor& c) { return c.red() > 240 && c.green() < 20 && c.blue() < 20; });
        // If the icon were drawn smaller, missing the badge would prove less; ASSERT stops this
        // count's checks.
        ASSERT_GE(drawn.width(), 18) << "the icon is drawn smaller than its size";
        EXPECT_FALSE(badge.geometry().intersects(drawn));
        // Keeping clear of the icon must not push the badge off the button: its left edge stays
        // left of the button's right edge.
        EXPECT_LT(badge.x(), button->geometry().right()) << "the badge still marks the button";
    }
}

}  // namespace
