// Typing and display conventions: the number format, the money and quantity
// filters, letter case, Enter chains and the date edit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <clocale>
#include <cmath>
#include <limits>
#include <random>

#include "app/application.h"
#include "data/gerekli.h"
#include "data/query.h"
#include "data/querymodel.h"
#include "dbtest.h"
#include "ui/dateedit.h"
#include "ui/enterchain.h"
#include "ui/fieldlength.h"
#include "ui/inputfilters.h"
#include "ui/numbers.h"
#include "ui/workwindow.h"

// Readable failure output for Qt texts and filter results.
inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    // Lets QString values be streamed into gtest failure messages, so a failing case prints its
    // text instead of an object dump.
    return os << s.toStdString();
}
namespace tavlora {
// gtest finds PrintTo by argument-dependent lookup, so it must sit in the namespace of TusSonucu.
// A failed EXPECT_EQ on two results then shows text, caret and whether the key was swallowed, e.g.
// "1.234,00" @5 swallowed.
inline void PrintTo(const TusSonucu& r, std::ostream* os) {
    *os << '"' << r.text << "\" @" << r.caret << (r.swallowed ? " swallowed" : " inserted");
}
}  // namespace tavlora

using namespace tavlora;

namespace {

// Every test text goes through this UTF-8 decoding, since many contain ₺ and Turkish letters.
QString U(const char* text) {
    return QString::fromUtf8(text);
}

// ---- Numbers -------------------------------------------------------------

struct ReadCase {
    // The text handed to the reader; the expected double follows.
    const char* text;
    double value;
};

// TemizSayi never throws. It drops every character except digits and commas, then reads what is
// left with the comma as the decimal mark, giving 0 when that fails. "a1b2,c3" keeps "12,3" and
// gives 12.3. The minus sign is dropped too, so "-5" gives 5. "1,2,3" has two commas and gives 0.
TEST(Numbers, TemizSayiKeepsDigitsAndCommasAndNeverFails) {
    const ReadCase cases[] = {
        {"", 0},           {"1.234,56", 1234.56}, {",5", 0.5},
        {"12,50 ₺", 12.5}, {"1.234", 1234},       {"-5", 5},
        {"abc", 0},        {"1,2,3", 0},          {",", 0},
        {"12,", 12},       {"0012", 12},          {"a1b2,c3", 12.3},
    };
    // The case text is appended so a failure names the input.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TemizSayi(U(c.text)), c.value) << c.text;
}

// Unlike TemizSayi, TutarOku keeps the sign and takes grouping points, spaces and the ₺ sign. It
// also reads an exponent, so "1,5e3" gives 1500.
TEST(Numbers, TutarOkuReadsShownAndTypedAmounts) {
    const ReadCase cases[] = {
        {"1.234,56 ₺", 1234.56},
        {"12,5", 12.5},
        {"0,00", 0},
        {"1.234.567,89", 1234567.89},
        {"-25.659,55 ₺", -25659.55},
        {"1234,56", 1234.56},
        {" 7 ", 7},
        {"12,", 12},
        {"1,5e3", 1500},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TutarOku(U(c.text)), c.value) << c.text;
    // Each of these must throw ConversionError instead of yielding 0. That covers empty text, a
    // bare ₺, letters, two commas, trailing letters, a double sign and a lone comma.
    for (const char* bad : {"", " ₺", "abc", "1,2,3", "12a", "--5", ","})
        EXPECT_THROW(TutarOku(U(bad)), ConversionError) << bad;
}

TEST(Numbers, TutarOkuFailureReachesTheGeneralErrorReport) {
    // Created before the throw so the report below is captured and can be inspected.
    tavlora::testing::MessageRecorder recorder;
    try {
        TutarOku(QString());
        FAIL() << "no conversion error";
    } catch (...) {
        // The exception is passed on as std::exception_ptr, the same route an escaped exception
        // takes, so the message text and icon checked below are what a user would see.
        ReportUncaughtError(std::current_exception());
    }
    // Exactly one message must be raised for the one failure.
    ASSERT_EQ(recorder.Messages().size(), 1);
    EXPECT_EQ(recorder.Messages()[0].text, U("'' geçerli bir sayı değil"));
    EXPECT_EQ(recorder.Messages()[0].icon, QMessageBox::Critical);
}

struct WriteCase {
    double value;
    const char* text;
};

// Rounding works on the decimal value as written, not on the binary double. 1.005 is stored a
// little below 1.005 yet must show "1,01", and 0.125 must show "0,13". A negative amount that
// rounds to zero, such as -0.004 or -0.0, loses its sign and shows "0,00".
TEST(Numbers, TutarYazGroupsAndRoundsHalfAwayFromZero) {
    const WriteCase cases[] = {
        {0, "0,00 ₺"},
        {1234.5, "1.234,50 ₺"},
        {1234.56, "1.234,56 ₺"},
        {1234567.891, "1.234.567,89 ₺"},
        {999.995, "1.000,00 ₺"},
        {1.005, "1,01 ₺"},  // stored as 1.00499999...
        {2.675, "2,68 ₺"},
        {1.015, "1,02 ₺"},
        {0.125, "0,13 ₺"},
        {0.1 + 0.2, "0,30 ₺"},
        {1.004, "1,00 ₺"},
        {-1.005, "-1,01 ₺"},
        {-25659.55, "-25.659,55 ₺"},
        {-0.004, "0,00 ₺"},
        {-0.0, "0,00 ₺"},
        {100, "100,00 ₺"},
        {1e12, "1.000.000.000.000,00 ₺"},
        {9999999999999.99, "9.999.999.999.999,99 ₺"},
        {0.005, "0,01 ₺"},
        {0.0049, "0,00 ₺"},
    };
    // The value is streamed on failure, since the expected text alone would not show which double
    // went in.
    for (const auto& c : cases) EXPECT_EQ(TutarYaz(c.value), U(c.text)) << c.value;
    // With zero decimals the same half-away rounding and grouping apply: 1234.5 gives "1.235", and
    // the point appears only from four digits on.
    EXPECT_EQ(SayiYaz(1234.5, 0), U("1.235"));
    EXPECT_EQ(SayiYaz(999, 0), U("999"));
    EXPECT_EQ(SayiYaz(1000, 0), U("1.000"));
    // NaN yields an empty text, not a number.
    EXPECT_EQ(SayiYaz(std::numeric_limits<double>::quiet_NaN(), 2), QString());
}

TEST(Numbers, GridMoneyCell) {
    // Checked at compile time: ParaHucre can be installed directly as a grid column formatter.
    static_assert(std::is_convertible_v<decltype(&ParaHucre), QueryModel::Formatter>);
    EXPECT_EQ(ParaHucre(QVariant(1234.5)), U("1.234,50 ₺"));
    EXPECT_EQ(ParaHucre(QVariant(qlonglong(25))), U("25,00 ₺"));
    EXPECT_EQ(ParaHucre(QVariant(U("1234,5"))), U("1.234,50 ₺"));   // a field read as text
    EXPECT_EQ(ParaHucre(QVariant(U("1234.56"))), U("1.234,56 ₺"));  // a driver's C text
    EXPECT_EQ(ParaHucre(QVariant()), QString());
    EXPECT_EQ(ParaHucre(QVariant(QMetaType::fromType<double>())), QString());  // NULL

    // A real model and view, so the delegate is tried as a grid would use it.
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), 1234567.891);
    QTableView grid;
    grid.setModel(&model);
    ParaDelegate delegate;
    grid.setItemDelegateForColumn(0, &delegate);
    // The locale argument is the default QLocale, yet the output keeps the point and comma
    // grouping, so the delegate ignores it.
    EXPECT_EQ(delegate.displayText(model.index(0, 0).data(), QLocale()), U("1.234.567,89 ₺"));
}

TEST(Numbers, FormatDoesNotFollowTheMachine) {
    // Both the Qt default locale and the C numeric locale are saved here and restored at the end.
    // EXPECT failures do not abort, so the restore lines always run.
    const QLocale saved;
    const std::string savedC = std::setlocale(LC_NUMERIC, nullptr);
    // An English locale uses a point as the decimal mark. The formatting below must still come out
    // in the comma form.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A comma-decimal C locale, when the machine has one, must not matter either.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(TutarYaz(1234.5), U("1.234,50 ₺"));
    EXPECT_DOUBLE_EQ(TutarOku(U("1.234,56 ₺")), 1234.56);
    EXPECT_DOUBLE_EQ(TemizSayi(U("12,5")), 12.5);
    EXPECT_EQ(ParaYapistir(U("1.234,5")).value_or(QString()), U("1.234,50"));
    std::setlocale(LC_NUMERIC, savedC.c_str());
    QLocale::setDefault(saved);
}

// Empty text and a zero amount both count as empty; any nonzero cent does not.
TEST(Numbers, EmptyAmount) {
    EXPECT_TRUE(TutarBos(QString()));
    EXPECT_TRUE(TutarBos(U("0,00")));
    EXPECT_FALSE(TutarBos(U("0,01")));
    EXPECT_FALSE(TutarBos(U("1.000,00")));
}

// ---- Money typing filter -------------------------------------------------

constexpr char kBs = '\b';
// Character 127 stands for Ctrl+Backspace when fed to the filter functions.
constexpr char kCtrlBs = 127;
constexpr char kEnter = '\r';

// One key fed to ParaTusFiltresi: the text and caret before it, and the expected text and caret
// after it.
struct MoneyCase {
    const char* text;
    int caret;
    char key;
    const char* result;
    int resultCaret;
};

// Worked row: "123,00" with the caret at 3 and key '4' makes the integer digits 1234. Regrouping
// gives "1.234,00", and the caret moves to 5 because the inserted point pushed it one place right.
TEST(MoneyFilter, TableOfKeys) {
    const MoneyCase cases[] = {
        // Typing 1, 2, 3, 4, comma, 5, 6 into an empty edit.
        {"", 0, '1', "1,00", 1},
        {"1,00", 1, '2', "12,00", 2},
        {"12,00", 2, '3', "123,00", 3},
        {"123,00", 3, '4', "1.234,00", 5},
        {"1.234,00", 5, ',', "1.234,00", 6},
        {"1.234,00", 6, '5', "1.234,50", 7},
        {"1.234,50", 7, '6', "1.234,56", 8},
        // The digit goes to the end of the integer part wherever the caret stands in it.
        {"5,00", 0, '7', "57,00", 2},
        {"1.234,56", 0, '9', "12.349,56", 6},
        {"1.234,56", 2, '0', "12.340,56", 6},
        {"1.234,56", 5, '7', "12.347,56", 6},  // also: whole text selected (caret = its start)
        // Decimals reset unless the old text was grouped.
        {"12,50", 2, '3', "123,00", 3},
        {"999,99", 3, '9', "9.999,00", 5},
        {"9.999,99", 5, '9', "99.999,99", 6},
        // Comma then digits type over the decimals.
        {"5,00", 1, ',', "5,00", 2},
        {"5,00", 0, ',', "5,00", 2},
        {"5,00", 2, '7', "5,70", 3},
        {"5,70", 3, '8', "5,78", 4},
        {"5,78", 4, '9', "5,78", 4},  // after the last decimal: ignored
        {"", 0, ',', "", 0},
        // Zeros.
        {"", 0, '0', "0,00", 1},
        {"0,00", 1, '0', "0,00", 1},
        {"0,00", 0, '5', "5,00", 1},
        // Backspace and Ctrl+Backspace empty, wherever the caret is.
        {"1.234,56", 3, kBs, "", 0},
        {"1.234,56", 8, kBs, "", 0},
        {"5,00", 0, kCtrlBs, "", 0},
        {"", 0, kBs, "", 0},
        // Everything else is swallowed without a change.
        {"1.234,56", 2, '.', "1.234,56", 2},
        {"1.234,56", 2, '-', "1.234,56", 2},
        {"1.234,56", 2, 'a', "1.234,56", 2},
        {"1.234,56", 2, ' ', "1.234,56", 2},
        {"1.234,56", 2, kEnter, "1.234,56", 2},
        {"", 0, '+', "", 0},
        // No more than 13 integer digits.
        {"1.234.567.890.123,00", 17, '4', "1.234.567.890.123,00", 17},
        {"123.456.789.012,00", 15, '3', "1.234.567.890.123,00", 17},
    };
    for (const auto& c : cases) {
        // The money filter sees no selection, only text, caret and key.
        const TusSonucu r = ParaTusFiltresi(U(c.text), c.caret, QChar(c.key));
        EXPECT_EQ(r.text, U(c.result)) << c.text << " @" << c.caret << " key " << int(c.key);
        EXPECT_EQ(r.caret, c.resultCaret) << c.text << " @" << c.caret << " key " << int(c.key);
        // Every key, changed or not, is swallowed, so the edit's own key handling never runs for
        // this filter.
        EXPECT_TRUE(r.swallowed);
    }
}

// A paste is accepted only when it reads fully as an amount. It is then rewritten in the edit's
// form with two decimals. Surrounding spaces and ₺ are dropped.
TEST(MoneyFilter, PasteAcceptsOnlyAmounts) {
    const std::pair<const char*, const char*> accepted[] = {
        {"1.234,5", "1.234,50"},
        {"1234,56", "1.234,56"},
        {" 1.234,56 ₺ ", "1.234,56"},
        {"0", "0,00"},
        {"007", "7,00"},
        {"12,", "12,00"},
        {"1.000.000", "1.000.000,00"},
    };
    for (const auto& [in, out] : accepted) EXPECT_EQ(ParaYapistir(U(in)), U(out)) << in;
    // Rejected pastes include three decimals, a misplaced group point, a point used as the decimal
    // mark, a sign, an exponent and 14 integer digits.
    for (const char* bad : {"", "abc", "-5", "12,345", "1.23,4", "1234.56", "1,2,3", "1 2a",
                            "12345678901234", ",5e3"})
        EXPECT_FALSE(ParaYapistir(U(bad)).has_value()) << bad;
}

TEST(MoneyFilter, RandomKeysKeepTheAmountForm) {
    // A fixed seed, so a failing sequence can be replayed step by step.
    std::mt19937 random(20240612);
    const char keys[] = "0123456789,,.-a \b\r";
    const QChar ctrlBs(127);
    QString text;
    int caret = 0;
    for (int step = 0; step < 50000; ++step) {
        // The bounds are inclusive. sizeof keys is 19 (18 keys plus the terminating zero), so pick
        // runs over 0..19.
        const int pick = std::uniform_int_distribution<int>(0, sizeof keys)(random);
        // Pick 19 gives Ctrl+Backspace. Pick 18 wraps by % 18 to '0', so '0' comes up twice as
        // often; the comma is doubled in the key string on purpose.
        const QChar key = pick == sizeof keys ? ctrlBs : QChar(keys[pick % (sizeof keys - 1)]);
        // The user may put the caret anywhere between keys.
        if (random() % 3 == 0)
            caret = std::uniform_int_distribution<int>(0, static_cast<int>(text.size()))(random);
        // Each result becomes the next state, so the filter is checked against texts it produced
        // itself, from any caret the user could choose.
        const TusSonucu r = ParaTusFiltresi(text, caret, key);
        // The invariant: whatever key lands at whatever caret, the text stays in amount form and
        // the caret stays inside it.
        ASSERT_TRUE(TutarBiciminde(r.text)) << text << " @" << caret << " -> " << r.text;
        ASSERT_GE(r.caret, 0);
        ASSERT_LE(r.caret, r.text.size());
        text = r.text;
        caret = r.caret;
    }
}

// ---- Quantity filter -----------------------------------------------------

struct QuantityCase {
    // Unlike the money filter, the quantity filter gets a selection length, and it may let a key
    // through.
    const char* text;
    int caret;
    int selected;
    char key;
    const char* result;
    int resultCaret;
    // False means the key is passed on to the edit; the result then tells what the edit will show.
    bool swallowed;
};

// Worked row: "1234" with the caret at 1 and a comma would leave three decimals ("1,234"), so it
// is refused. At caret 2 it leaves "12,34" with two decimals and is let through.
TEST(QuantityFilter, TableOfKeys) {
    const QuantityCase cases[] = {
        {"", 0, 0, '1', "1", 1, false},
        {"12", 2, 0, ',', "12,", 3, false},
        {"12,", 3, 0, '5', "12,5", 4, false},
        {"12,5", 4, 0, '5', "12,55", 5, false},
        // Two decimals stand: no digit anywhere, no comma.
        {"12,55", 5, 0, '5', "12,55", 5, true},
        {"12,55", 0, 0, '3', "12,55", 0, true},
        {"12,55", 5, 0, ',', "12,55", 5, true},
        {"12,55", 0, 5, '3', "12,55", 0, true},  // whole text selected
        // One decimal: a digit goes in at the caret, replacing the selection.
        {"12,5", 1, 0, '7', "172,5", 2, false},
        {"12,5", 0, 4, '3', "3", 1, false},
        {"12,5", 3, 0, '0', "12,05", 4, false},
        // A second comma is refused, and so is one leaving three decimals.
        {"12,", 3, 0, ',', "12,", 3, true},
        {"1234", 1, 0, ',', "1234", 1, true},
        {"1234", 2, 0, ',', "12,34", 3, false},
        {"", 0, 0, ',', ",", 1, false},
        // Backspace deletes as the edit would.
        {"12", 1, 0, kBs, "2", 0, false},
        {"12,5", 1, 2, kBs, "15", 1, false},
        {"12", 0, 0, kBs, "12", 0, false},
        {"12", 2, 0, kCtrlBs, "12", 2, true},
        // Everything else is swallowed.
        {"12", 2, 0, '.', "12", 2, true},
        {"12", 2, 0, '-', "12", 2, true},
        {"12", 2, 0, 'a', "12", 2, true},
        {"12", 2, 0, kEnter, "12", 2, true},
        // At most 13 integer digits.
        {"1234567890123", 13, 0, '4', "1234567890123", 13, true},
        {"1234567890123", 13, 0, ',', "1234567890123,", 14, false},
    };
    for (const auto& c : cases) {
        // Whole results are compared at once, using the PrintTo above for the failure text.
        const TusSonucu r = MiktarTusFiltresi({U(c.text), c.caret, c.selected}, QChar(c.key));
        const TusSonucu expected{U(c.result), c.resultCaret, c.swallowed};
        EXPECT_EQ(r, expected) << c.text << " @" << c.caret << "+" << c.selected << " key "
                               << int(c.key) << " -> " << r.text.toStdString() << " @" << r.caret;
    }
}

// On leaving the edit, only a trailing comma is dropped: "12," becomes "12" and a lone "," becomes
// empty. A leading comma with digits, such as ",5", stays.
TEST(QuantityFilter, ExitCleanUpAndPaste) {
    const std::pair<const char*, const char*> exits[] = {
        {"12,", "12"}, {"12,5", "12,5"}, {",", ""}, {"", ""}, {"12", "12"}, {",5", ",5"}};
    for (const auto& [in, out] : exits) EXPECT_EQ(MiktarCikisTemizligi(U(in)), U(out)) << in;

    struct PasteCase {
        const char* text;
        int caret;
        int selected;
        const char* pasted;
        const char* result;  // nullptr: refused
    };
    // A paste must leave a valid quantity after it lands at the caret or over the selection. "55"
    // after "12,5" would make three decimals and is refused. "3," at the start of "12,5" would add
    // a second comma and is refused.
    const PasteCase pastes[] = {
        {"", 0, 0, "12,5", "12,5"},     {"12", 2, 0, ",55", "12,55"},
        {"12,5", 4, 0, "5", "12,55"},   {"12,5", 4, 0, "55", nullptr},
        {"12", 2, 0, "abc", nullptr},   {"12", 0, 2, " 3,25 ", "3,25"},
        {"12", 2, 0, "1.000", nullptr}, {"12,5", 0, 0, "3,", nullptr},
    };
    // The expected text is compared only when the paste is accepted; otherwise there must be no
    // result at all.
    for (const auto& p : pastes) {
        const auto r = MiktarYapistir({U(p.text), p.caret, p.selected}, U(p.pasted));
        if (p.result)
            EXPECT_EQ(r.value_or(TusSonucu{}).text, U(p.result)) << p.text << " + " << p.pasted;
        else
            EXPECT_FALSE(r.has_value()) << p.text << " + " << p.pasted;
    }
}

TEST(LetterCase, TurkishUpperAndMailLower) {
    EXPECT_EQ(BuyukHarf(U("fatura-ığüşiöç 12a")), U("FATURA-IĞÜŞİÖÇ 12A"));
    const std::pair<const char*, const char*> mails[] = {
        {"Ali.VELİ@Firma.COM", "ali.veli@firma.com"},
        {"İNFO@EGE.COM.TR", "info@ege.com.tr"},
        {"INFO@EGE.COM.TR", "info@ege.com.tr"},
        {"i\u0307nfo@ege.com.tr", "info@ege.com.tr"},  // a Unicode lower-casing of İ
        {"ÖZGÜR@ŞİRKET.COM", "özgür@şirket.com"},
    };
    for (const auto& [typed, meant] : mails) EXPECT_EQ(MailKucukHarf(U(typed)), U(meant)) << typed;
}

// ---- Widgets driven by real key events ----------------------------------

class Window : public ::testing::Test {
protected:
    // Key events reach a widget only when its window is active, so every widget test waits for
    // activation first.
    void ShowAndActivate(QWidget* w) {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
};

// The same rules as the key table, driven through real key events on a live QLineEdit.
TEST_F(Window, MoneyEditByKeys) {
    QWidget w;
    auto* edit = new QLineEdit(&w);
    edit->setObjectName(QStringLiteral("E_BirimFiyat"));
    // Installing the filter also right-aligns the edit, as checked below.
    ParaFiltresiTak(edit);
    ShowAndActivate(&w);
    edit->setFocus();

    EXPECT_TRUE(edit->alignment() & Qt::AlignRight);
    QTest::keyClicks(edit, QStringLiteral("1234"));
    EXPECT_EQ(edit->text(), U("1.234,00"));
    // Caret 5 is just after the 4, past the inserted group point.
    EXPECT_EQ(edit->cursorPosition(), 5);
    QTest::keyClick(edit, Qt::Key_Comma);
    EXPECT_EQ(edit->cursorPosition(), 6);
    QTest::keyClicks(edit, QStringLiteral("56"));
    EXPECT_EQ(edit->text(), U("1.234,56"));
    QTest::keyClicks(edit, QStringLiteral(".-xA "));
    EXPECT_EQ(edit->text(), U("1.234,56"));

    // With everything selected a digit still goes to the end of the integer part.
    edit->selectAll();
    // The whole text is selected, yet the selection is not replaced: the 7 is added to the integer
    // digits.
    QTest::keyClick(edit, Qt::Key_7);
    EXPECT_EQ(edit->text(), U("12.347,56"));

    // Backspace empties the edit at any caret.
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QString());
    QTest::keyClicks(edit, QStringLiteral("5"));
    QTest::keyClick(edit, Qt::Key_Home);
    // Delete empties the edit as Backspace does.
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), QString());

    // Paste: only an amount gets in, and in the amount form.
    QApplication::clipboard()->setText(U("1.234,5"));
    // The paste goes through the same amount check as ParaYapistir.
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), U("1.234,50"));
    // A rejected paste leaves the text untouched.
    QApplication::clipboard()->setText(U("12a"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), U("1.234,50"));
    // Cut takes the text along and leaves the edit empty, never half an amount.
    edit->setSelection(0, 3);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), U("1.2"));
}

TEST_F(Window, MoneyEditRandomKeysKeepTheAmountForm) {
    QWidget w;
    auto* edit = new QLineEdit(&w);
    ParaFiltresiTak(edit);
    ShowAndActivate(&w);
    edit->setFocus();
    std::mt19937 random(7);
    // Navigation keys are mixed in so that carets and selections land in every position before the
    // next edit key.
    const Qt::Key keys[] = {Qt::Key_0,         Qt::Key_1,      Qt::Key_5,      Qt::Key_9,
                            Qt::Key_Comma,     Qt::Key_Period, Qt::Key_Minus,  Qt::Key_A,
                            Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,   Qt::Key_Right,
                            Qt::Key_Home,      Qt::Key_End,    Qt::Key_Return, Qt::Key_Space};
    const char* pastes[] = {"1.234,5", "abc", "12,345", "99", "-1"};
    int filled = 0;
    for (int step = 0; step < 3000; ++step) {
        // The bounds are inclusive, so pick runs over 0..18. 16 pastes, 17 extends the selection
        // one place left, 18 selects everything, and lower values press a key.
        const int pick = std::uniform_int_distribution<int>(0, std::size(keys) + 2)(random);
        if (pick == std::size(keys)) {
            QApplication::clipboard()->setText(U(pastes[random() % std::size(pastes)]));
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else if (pick == std::size(keys) + 1) {
            QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
        } else if (pick == std::size(keys) + 2) {
            edit->selectAll();
        } else {
            const Qt::Key key = keys[pick];
            // Backspace is sent with Ctrl about half the time, covering both forms of the empty
            // key.
            const bool ctrl = key == Qt::Key_Backspace && random() % 2;
            QTest::keyClick(edit, key, ctrl ? Qt::ControlModifier : Qt::NoModifier);
        }
        // The same invariant as the pure random test, now through Qt's own key handling, paste and
        // selection code.
        ASSERT_TRUE(TutarBiciminde(edit->text())) << step << ": " << edit->text();
        // Counts steps that reach at least 1.000,00, which needs keys to have really been typed.
        if (edit->text().size() > 8) ++filled;
    }
    EXPECT_GT(filled, 100);  // the keys really reached the edit
}

// Quantity typing plus the clean-up done when focus leaves the edit.
TEST_F(Window, QuantityEditByKeysAndLeaving) {
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* miktar = new QLineEdit(&w);
    miktar->setObjectName(QStringLiteral("E_Miktar"));
    auto* other = new QLineEdit(&w);
    layout->addWidget(miktar);
    layout->addWidget(other);
    MiktarFiltresiTak(miktar);
    ShowAndActivate(&w);
    miktar->setFocus();

    // 'a' and '.' are swallowed and the second '5' completes two decimals. After that the ',' and
    // '9' are refused, giving "12,55".
    QTest::keyClicks(miktar, QStringLiteral("12,5a.5,9"));
    EXPECT_EQ(miktar->text(), U("12,55"));
    miktar->selectAll();
    // With two decimals present even a digit over a full selection is refused.
    QTest::keyClick(miktar, Qt::Key_3);
    EXPECT_EQ(miktar->text(), U("12,55"));
    QTest::keyClick(miktar, Qt::Key_End);
    QTest::keyClick(miktar, Qt::Key_Backspace);
    QTest::keyClick(miktar, Qt::Key_Backspace);
    EXPECT_EQ(miktar->text(), U("12,"));
    // Moving focus away is what triggers the clean-up that drops the trailing comma.
    other->setFocus();
    EXPECT_EQ(miktar->text(), U("12"));

    miktar->setFocus();
    QTest::keyClicks(miktar, QStringLiteral(",5"));
    other->setFocus();
    EXPECT_EQ(miktar->text(), U("12,5"));
}

// BuyukHarfTak upper-cases both typed and pasted text.
TEST_F(Window, InvoiceNumberIsUpperCased) {
    QWidget w;
    auto* edit = new QLineEdit(&w);
    edit->setObjectName(QStringLiteral("E_FaturaNo"));
    BuyukHarfTak(edit);
    ShowAndActivate(&w);
    edit->setFocus();
    // Turkish letters have no Qt key code: sent as key events carrying the text.
    for (QChar c : U("ab-ıi 12")) {
        // A key code of 0 with a text makes the edit insert the character itself.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
    // "ı" and "i" come out as "I" and "İ", following Turkish rules.
    EXPECT_EQ(edit->text(), U("AB-Iİ 12"));
    QApplication::clipboard()->setText(U("xyz"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), U("AB-Iİ 12XYZ"));
}

// An invoice-like chain: edit -> combo -> date -> amount -> operation.
TEST_F(Window, EnterChainWalksTheFieldsAndRunsTheOperation) {
    // A dialog is used because only a dialog has a default button that Enter would normally press.
    QDialog w;
    auto* layout = new QVBoxLayout(&w);
    auto* faturaNo = new QLineEdit(&w);
    auto* combo = new QComboBox(&w);
    combo->addItems({U("Adet"), U("Kg")});
    auto* date = new DateEdit(&w);
    auto* disabled = new QLineEdit(&w);
    disabled->setEnabled(false);
    auto* fiyat = new QLineEdit(&w);
    ParaFiltresiTak(fiyat);
    auto* free = new QLineEdit(&w);
    auto* button = new QPushButton(U("Tamam"), &w);
    // The default button makes Enter press it, so the checks below can tell when the chain took
    // Enter instead.
    button->setDefault(true);
    for (QWidget* c : {(QWidget*)faturaNo, (QWidget*)combo, (QWidget*)date, (QWidget*)disabled,
                       (QWidget*)fiyat, (QWidget*)free, (QWidget*)button})
        layout->addWidget(c);
    int defaultClicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++defaultClicks; });
    int added = 0;
    EnterChain chain(&w);
    // The chain holds five fields and an action. Enter moves focus to the next enabled field in
    // the list, and Enter on the last field runs the action.
    chain.Chain({faturaNo, combo, date, disabled, fiyat}, [&] { ++added; });
    ShowAndActivate(&w);

    faturaNo->setFocus();
    QTest::keyClicks(faturaNo, QStringLiteral("A1"));
    // Enter in a plain edit moves on and leaves the typed text as it was.
    QTest::keyClick(faturaNo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), combo);
    EXPECT_EQ(faturaNo->text(), U("A1"));
    // Keypad Enter works like Return.
    QTest::keyClick(combo, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), date);
    // A fresh date edit shows the empty mask, so nothing was taken on the way through it.
    EXPECT_EQ(date->text(), kBosTarih);
    QTest::keyClick(date, Qt::Key_Return);  // the disabled field is passed over
    EXPECT_EQ(QApplication::focusWidget(), fiyat);
    QTest::keyClicks(fiyat, QStringLiteral("25"));
    // Enter on the last field runs the action once. Focus stays there, and the default button is
    // not pressed.
    QTest::keyClick(fiyat, Qt::Key_Return);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(fiyat->text(), U("25,00"));  // the filter left the swallowed Enter alone
    EXPECT_EQ(QApplication::focusWidget(), fiyat);
    EXPECT_EQ(defaultClicks, 0);

    // A control outside the chain keeps the usual Enter of the dialog.
    free->setFocus();
    // Enter outside the chain reaches the dialog's default button and not the chain's action.
    QTest::keyClick(free, Qt::Key_Return);
    EXPECT_EQ(defaultClicks, 1);
    EXPECT_EQ(added, 1);
}

// ---- Date edit ------------------------------------------------------------

TEST(DateMask, TypingAndReading) {
    // One key fed to TarihTusFiltresi over the fixed "dd.MM.yyyy" mask, where blanks are spaces
    // and the points never move.
    struct Step {
        const char* text;
        int caret;
        int selected;
        char key;
        const char* result;
        int resultCaret;
    };
    // Worked row: "1 .  .    " with a point at caret 1 shifts the lone 1 into the second place
    // with a leading zero, giving "01.", and puts the caret at 3 in the month.
    const Step steps[] = {
        {"  .  .    ", 0, 0, '1', "1 .  .    ", 1},
        {"1 .  .    ", 1, 0, '2', "12.  .    ", 3},
        {"12.  .    ", 3, 0, '0', "12.0 .    ", 4},
        {"12.0 .    ", 4, 0, '5', "12.05.    ", 6},
        {"12.05.    ", 6, 0, '2', "12.05.2   ", 7},
        {"12.05.202 ", 9, 0, '4', "12.05.2024", 10},
        {"12.05.2024", 10, 0, '1', "12.05.2024", 10},
        {"12.05.2024", 2, 0, '3', "12.35.2024", 4},  // caret on a point types after it
        {"12.05.2024", 0, 10, '3', "3 .  .    ", 1},
        // A point moves on, making a single digit the part's second.
        {"1 .  .    ", 1, 0, '.', "01.  .    ", 3},
        {"01.5 .    ", 4, 0, '.', "01.05.    ", 6},
        {"12.  .    ", 2, 0, '.', "12.  .    ", 3},
        {"12.05.2024", 7, 0, '.', "12.05.2024", 7},
        // Backspace blanks the place before the caret, jumping the point.
        {"12.05.2024", 10, 0, kBs, "12.05.202 ", 9},
        {"12.05.2024", 3, 0, kBs, "1 .05.2024", 1},
        {"12.05.2024", 0, 10, kBs, "  .  .    ", 0},
        {"  .  .    ", 0, 0, kBs, "  .  .    ", 0},
        {"12.05.2024", 4, 0, 'a', "12.05.2024", 4},
        {"12.05.2024", 4, 0, kEnter, "12.05.2024", 4},
    };
    for (const auto& s : steps) {
        const TusSonucu r = TarihTusFiltresi({U(s.text), s.caret, s.selected}, QChar(s.key));
        EXPECT_EQ(r.text, U(s.result)) << s.text << " @" << s.caret << " key " << s.key;
        EXPECT_EQ(r.caret, s.resultCaret) << s.text << " @" << s.caret << " key " << s.key;
    }
    // Delete with the caret on a point jumps it and blanks the next digit: "12.05.2024" gives "12.
    // 5.2024". Over a selection it blanks the digits and keeps the points.
    EXPECT_EQ(TarihSil({U("12.05.2024"), 2, 0}).text, U("12. 5.2024"));
    EXPECT_EQ(TarihSil({U("12.05.2024"), 1, 4}).text, U("1 .  .2024"));

    // TarihOku reads only a complete, real calendar date: 29.02.2024 passes because 2024 is a leap
    // year.
    EXPECT_EQ(TarihOku(U("12.05.2024")), QDate(2024, 5, 12));
    EXPECT_EQ(TarihOku(U("29.02.2024")), QDate(2024, 2, 29));
    // Partly typed masks, impossible days or months, year 0000 and unpadded parts all give an
    // invalid QDate.
    for (const char* notADate : {"  .  .    ", "12.  .    ", "12.05.202 ", "31.02.2024",
                                 "00.01.2024", "01.13.2024", "01.01.0000", "1.5.2024"})
        EXPECT_FALSE(TarihOku(U(notADate)).isValid()) << notADate;

    // A paste is more forgiving than typing. Unpadded, ISO, unseparated and slash forms with
    // spaces are all accepted and normalized to "05.01.2025".
    for (const char* pasted : {"05.01.2025", "5.1.2025", "2025-01-05", "05012025", " 5/1/2025 "})
        EXPECT_EQ(TarihYapistir({}, U(pasted)).value_or(TusSonucu{}).text, U("05.01.2025"))
            << pasted;
    // A paste must be a whole, real date; otherwise there is no result.
    for (const char* pasted : {"31.02.2025", "abc", "12.05", ""})
        EXPECT_FALSE(TarihYapistir({}, U(pasted)).has_value()) << pasted;
}

// The widget wrapping the date mask: typing, reading, resetting and the calendar drop-down.
TEST_F(Window, DateEditEmptyPartlyTypedAndCalendar) {
    QWidget w;
    auto* date = new DateEdit(&w);
    date->setObjectName(QStringLiteral("DateFaturaTarihi"));
    ShowAndActivate(&w);
    date->setFocus();

    // Even when empty the widget shows the mask, ten characters long.
    EXPECT_EQ(date->text(), U("  .  .    "));
    EXPECT_EQ(date->maxLength(), 10);
    // IsEmpty is true only for the bare mask; a partly typed date is neither empty nor valid.
    EXPECT_TRUE(date->IsEmpty());
    EXPECT_FALSE(date->Date().isValid());

    QTest::keyClicks(date, QStringLiteral("12"));
    EXPECT_EQ(date->text(), U("12.  .    "));
    EXPECT_FALSE(date->IsEmpty());
    EXPECT_FALSE(date->Date().isValid());
    // 'x' is swallowed; the digits fill the month and year in turn.
    QTest::keyClicks(date, QStringLiteral("05x2024"));
    EXPECT_EQ(date->text(), U("12.05.2024"));
    EXPECT_EQ(date->Date(), QDate(2024, 5, 12));

    QTest::keyClick(date, Qt::Key_Home);
    // Delete at the start blanks the first digit instead of shifting the text, so the result is no
    // longer a valid date.
    QTest::keyClick(date, Qt::Key_Delete);
    EXPECT_EQ(date->text(), U(" 2.05.2024"));
    EXPECT_FALSE(date->Date().isValid());

    date->Clear();
    EXPECT_EQ(date->text(), kBosTarih);
    date->SetDate(QDate(2025, 1, 5));
    EXPECT_EQ(date->text(), U("05.01.2025"));
    date->clear();  // whatever code does, the mask stays
    EXPECT_TRUE(date->IsEmpty());
    // setText goes through the same normalization as a paste: "7.3.2025" shows "07.03.2025".
    date->setText(U("7.3.2025"));
    EXPECT_EQ(date->text(), U("07.03.2025"));
    // An invalid QDate resets the widget to the empty mask.
    date->SetDate(QDate());
    EXPECT_TRUE(date->IsEmpty());

    // The drop-down: the button opens the calendar, Enter on a day takes it.
    QDate chosen;
    QObject::connect(date, &DateEdit::DateChosen, [&](const QDate& d) { chosen = d; });
    date->SetDate(QDate(2025, 1, 5));
    // The calendar is opened on the current date.
    date->CalendarButton()->trigger();
    ASSERT_NE(date->Calendar(), nullptr);
    EXPECT_TRUE(date->Calendar()->isVisible());
    EXPECT_EQ(date->Calendar()->selectedDate(), QDate(2025, 1, 5));
    date->Calendar()->setSelectedDate(QDate(2025, 2, 14));
    // The calendar's day grid is its QTableView child, and the Enter key is sent there.
    auto* view = date->Calendar()->findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    // Return on a day closes the calendar, writes the date into the mask and emits DateChosen.
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_FALSE(date->Calendar()->isVisible());
    EXPECT_EQ(date->text(), U("14.02.2025"));
    EXPECT_EQ(chosen, QDate(2025, 2, 14));
}

}  // namespace

// An edit capped at its column: typing stops at the limit, a paste is cut there
// and the window says so; a paste that fits is taken whole without a word.
TEST(FieldLength, PasteIsCutAtTheColumnAndTheWindowSaysSo) {
    // The warning label belongs to this work window, and the edit must be placed in its content
    // area to report there.
    tavlora::TWorkWindow window(QStringLiteral("FrmFirmaIslemleri"));
    auto* edit = new QLineEdit(window.Content());
    tavlora::LimitLength(edit, 5);

    // A paste that fits is taken whole, and the label stays empty.
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    edit->paste();
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
    EXPECT_TRUE(window.LblUyari->text().isEmpty());

    // With 3 characters already in a 5-character edit, only 2 of the 10000 pasted characters fit,
    // giving "abcxx". The window then shows the length warning for 5.
    QApplication::clipboard()->setText(QString(10000, QLatin1Char('x')));
    edit->paste();
    EXPECT_EQ(edit->text(), QStringLiteral("abcxx"));
    EXPECT_EQ(window.LblUyari->text(), tavlora::LengthWarning(5));

    // At the limit a typed key is dropped.
    QTest::keyClick(edit, Qt::Key_Z);
    EXPECT_EQ(edit->text(), QStringLiteral("abcxx"));
}
