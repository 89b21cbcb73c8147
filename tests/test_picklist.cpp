// The pick-list drop-down: typing part of an item narrows the list the Turkish
// way and only listed items can be chosen.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "ui/picklist.h"

using namespace tavlora;

namespace {

// One row of the fold table: the text given to TurkceKatla and the lower-case form it must return.
struct FoldCase {
    const char* text;
    const char* folded;
};

TEST(TurkishFold, FoldsDottedAndDotlessLettersApart) {
    const FoldCase cases[] = {
        {"İSTANBUL", "istanbul"},       {"ISPARTA", "ısparta"}, {"ıspanak", "ıspanak"},
        {"Çorum Şeker", "çorum şeker"}, {"ÖĞÜ", "öğü"},         {"abc (12)", "abc (12)"},
    };
    // Streaming c.text names the failing input, because one test covers every case.
    for (const FoldCase& c : cases)
        EXPECT_EQ(TurkceKatla(QString::fromUtf8(c.text)), QString::fromUtf8(c.folded)) << c.text;
}

// The fixture builds one pick list over 10004 items: the generated "Firma N (N)" rows sit at
// indexes 0..9999 and the four Turkish names at 10000..10003. That is why the İzmir row is
// expected at index 10000 further down.
class PickListTest : public ::testing::Test {
protected:
    void SetUp() override {
        QStringList items;
        for (int i = 1; i <= 10000; ++i) items << QStringLiteral("Firma %1 (%1)").arg(i);
        items << "İzmir Gıda (10001)"
              << "Iğdır Tarım (10002)"
              << "ılık Su (10003)"
              << "Çınar Ltd. (10004)";
        // The window is shown and made active, and the combo gets focus, so that key clicks and
        // the later loss of focus reach it as they would in use.
        window_.resize(400, 100);
        combo_ = new PickList(&window_);
        combo_->SetItems(items);
        window_.show();
        QApplication::setActiveWindow(&window_);
        combo_->setFocus();
    }
    // Shown reads the rows that Matches returns for the current line-edit text and maps them to
    // item texts in that order. It needs no open popup, so it can check matching on its own.
    QStringList Shown() {
        QStringList texts;
        for (int row : combo_->Matches(combo_->lineEdit()->text())) texts << combo_->itemText(row);
        return texts;
    }
    // window_ is the Qt parent of combo_, so the combo is deleted with the window and combo_ is
    // only a borrowed pointer.
    QWidget window_;
    PickList* combo_ = nullptr;
};

// SetItems alone chooses nothing: the index stays -1 and the text stays empty until the user
// picks.
TEST_F(PickListTest, StartsWithNothingChosen) {
    EXPECT_EQ(combo_->currentIndex(), -1);
    EXPECT_EQ(combo_->currentText(), "");
}

TEST_F(PickListTest, TypedPartFindsItemsTheWayTheDatabaseComparesThem) {
    struct Case {
        const char* typed;
        QStringList found;
    };
    // "gıda" finds "İzmir Gıda" by its second word, so a typed part may match anywhere in the
    // item. "ILIK" folds to "ılık" and finds the lower-case item.
    const Case cases[] = {
        {"izmir", {"İzmir Gıda (10001)"}},  {"İZMİR", {"İzmir Gıda (10001)"}},
        {"ığdır", {"Iğdır Tarım (10002)"}}, {"IĞDIR", {"Iğdır Tarım (10002)"}},
        {"ILIK", {"ılık Su (10003)"}},      {"çinar", {}},  // ç and ı are letters of their own
        {"(9999)", {"Firma 9999 (9999)"}},  {"gıda", {"İzmir Gıda (10001)"}},
    };
    for (const Case& c : cases) {
        combo_->lineEdit()->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(Shown(), c.found) << c.typed;
    }
}

// "zmir g" matches only inside "İzmir Gıda (10001)", so the popup has 1 row. Return with no row
// moved to takes that first row, sets index 10000 and emits activated exactly once.
TEST_F(PickListTest, TypingOpensTheNarrowedListAndEnterTakesTheFirst) {
    QSignalSpy activated(combo_, &QComboBox::activated);
    QTest::keyClicks(combo_, QString::fromUtf8("zmir g"));
    QAbstractItemView* popup = combo_->findChild<QCompleter*>()->popup();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->model()->rowCount(), 1);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(combo_->currentText(), QString::fromUtf8("İzmir Gıda (10001)"));
    EXPECT_EQ(combo_->currentIndex(), 10000);
    EXPECT_EQ(activated.count(), 1);
}

// The prefix matches "Firma 999 (999)" and "Firma 9990".."Firma 9999", 11 rows in item order. The
// second Down lands on "Firma 9990", so the first Down selects the first row.
TEST_F(PickListTest, ArrowKeysPickAnotherRowOfTheNarrowedList) {
    QTest::keyClicks(combo_, "Firma 999");  // 999, 9990..9999
    QAbstractItemView* popup = combo_->findChild<QCompleter*>()->popup();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->model()->rowCount(), 11);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(combo_->currentText(), "Firma 9990 (9990)");
}

// Settle turns free text into a listed item. Text that matches nothing, and empty text, go back to
// the item chosen before. Text equal to an item after folding picks that item, and a part picks
// the first match. The second check confirms that the text and the index agree.
TEST_F(PickListTest, OnlyListedItemsStay) {
    combo_->setCurrentIndex(4);
    ASSERT_EQ(combo_->currentText(), "Firma 5 (5)");
    struct Case {
        const char* typed;
        const char* settled;
    };
    const Case cases[] = {
        {"olmayan firma", "Firma 5 (5)"},                // back to the chosen item
        {"", "Firma 5 (5)"},                             // emptied text too
        {"IĞDIR TARIM (10002)", "Iğdır Tarım (10002)"},  // typed in full: that item
        {"ılık", "ılık Su (10003)"},                     // part: the first shown
    };
    for (const Case& c : cases) {
        combo_->lineEdit()->setText(QString::fromUtf8(c.typed));
        combo_->Settle();
        EXPECT_EQ(combo_->currentText(), QString::fromUtf8(c.settled)) << c.typed;
        EXPECT_EQ(combo_->itemText(combo_->currentIndex()), QString::fromUtf8(c.settled));
    }
}

// The trailing space makes "Firma 42 " match only "Firma 42 (42)", not 420..429. Moving focus to
// another field settles the text without calling Settle directly.
TEST_F(PickListTest, LeavingTheFieldSettlesTheText) {
    QLineEdit other(&window_);
    other.show();
    QTest::keyClicks(combo_, "Firma 42 ");
    other.setFocus();
    EXPECT_EQ(combo_->currentText(), "Firma 42 (42)");
}

}  // namespace
