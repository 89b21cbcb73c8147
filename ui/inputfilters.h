#pragma once

#include <QString>
#include <functional>
#include <optional>

class QLineEdit;

namespace tavlora {

// Where an edit stands when a key arrives: its text, the caret (the start of
// the selection when there is one) and the selection's length.
struct EditDurumu {
    QString text;
    int caret = 0;
    int secim = 0;
};

// What a filter makes of a key: the edit's new text and caret, and whether the
// typed character itself was kept out of the edit.
struct TusSonucu {
    QString text;
    int caret = 0;
    bool swallowed = true;
    bool operator==(const TusSonucu&) const = default;
};

// Characters as the filters see them.
inline constexpr QChar kEnterKarakteri = u'\r';
inline constexpr QChar kBackspaceKarakteri = u'\b';
inline constexpr QChar kCtrlBackspaceKarakteri = QChar(127);

// Money typing filter of the amount edits (E_BirimFiyat, E_Fiyat): digits go to
// the end of the integer part, the comma moves the caret over the decimals,
// Backspace empties, everything else is swallowed. The text stays either empty
// or in the amount form "1.234,50".
TusSonucu ParaTusFiltresi(const QString& text, int caret, QChar key);
// Empty, or the exact amount form the money filter keeps.
bool TutarBiciminde(const QString& text);
// A pasted text in the amount form, or nothing when it does not read as an amount.
std::optional<QString> ParaYapistir(const QString& pasted);

// Quantity filter (E_MiktarKeyPress): digits with at most one "," and at most
// two digits after it. An accepted character is inserted at the caret,
// replacing the selection, as the edit would.
TusSonucu MiktarTusFiltresi(const EditDurumu& state, QChar key);
// E_MiktarExit: a trailing comma is cut off ("12," -> "12").
QString MiktarCikisTemizligi(const QString& text);
// Digits, at most one "," and at most two digits after it (or empty).
bool MiktarBiciminde(const QString& text);
// Pasting into the quantity edit: the edit's result, only when it obeys the rule.
std::optional<TusSonucu> MiktarYapistir(const EditDurumu& state, const QString& pasted);

// Letter case as Turkish users expect it ("fatura" -> "FATURA", i -> İ).
QString BuyukHarf(const QString& text);

// The rules one kind of edit applies to every way its text can change. A rule
// left empty lets the edit do its own thing.
struct EditKurali {
    std::function<TusSonucu(const EditDurumu&, QChar)> tus;  // a typed character
    std::function<TusSonucu(const EditDurumu&)> sil;         // Delete key
    std::function<TusSonucu(const EditDurumu&)> kes;         // cut, after the copy
    std::function<std::optional<TusSonucu>(const EditDurumu&, const QString&)> yapistir;
    std::function<QString(const QString&)> cikis;  // text when the focus leaves
    bool kendiSilmeleri = false;                   // word and line deletions left to the edit
};

// Attaches the rules to an edit: typed characters, Delete, cut, paste (keys,
// the edit's menu), drops and middle-click pastes all go through them. Enter
// is left alone for the window's Enter chain.
void KuralTak(QLineEdit* edit, EditKurali kural);

// E_BirimFiyat / E_Fiyat: right-aligned, money typing, Delete empties.
void ParaFiltresiTak(QLineEdit* edit);
// E_Miktar: right-aligned, quantity typing, trailing-comma clean-up on leaving.
void MiktarFiltresiTak(QLineEdit* edit);
// E_FaturaNo: letters upper-cased as they are typed or pasted.
void BuyukHarfTak(QLineEdit* edit);
// The sign-in mail edit: letters lower-cased as they are typed or pasted.
void KucukHarfTak(QLineEdit* edit);

}  // namespace tavlora
