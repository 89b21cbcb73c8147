/*
 * Maps each of the five work-window codes to a factory, then builds or opens windows by code.
 * Three codes construct their own form classes; the other two get a bare TWorkWindow frame
 * carrying the code. CreateWorkWindow scans the list in order and returns nullptr for an unknown
 * code. PencereAc leaves creation to EkranAc through a lambda.
 */
#include "app/workwindows.h"

#include <functional>

#include "forms/ualissatisislemleri.h"
#include "forms/ufirmaislemleri.h"
#include "forms/ustokkarti.h"
#include "ui/workwindow.h"

namespace tavlora {

namespace {
using Factory = std::function<TWorkWindow*(QWidget*)>;

TWorkWindow* FrameOnly(const QString& code, QWidget* parent) {
    return new TWorkWindow(code, parent);
}

// One line per window; each window's own module replaces its frame here.
const QList<std::pair<QString, Factory>>& Factories() {
    // The static const list is built once, on the first call.
    static const QList<std::pair<QString, Factory>> factories{
        {kFrmFirmaIslemleri, [](QWidget* p) -> TWorkWindow* { return new FrmFirmaIslemleri(p); }},
        {kFrmStokKarti, [](QWidget* p) -> TWorkWindow* { return new FrmStokKarti(p); }},
        {kFrmAlisSatisIslemleri,
         [](QWidget* p) -> TWorkWindow* { return new FrmAlisSatisIslemleri(p); }},
        {kFrmOdemeIslemleri, [](QWidget* p) { return FrameOnly(kFrmOdemeIslemleri, p); }},
        {kFrmAlisSatisTakip, [](QWidget* p) { return FrameOnly(kFrmAlisSatisTakip, p); }},
    };
    return factories;
}
}  // namespace

TWorkWindow* CreateWorkWindow(const QString& code, QWidget* parent) {
    for (const auto& f : Factories())
        if (f.first == code) return f.second(parent);
    return nullptr;
}

void PencereAc(const QString& code, QWidget* parent) {
    // The lambda copies code and parent, so it stays valid whenever EkranAc calls it.
    EkranAc([code, parent] { return CreateWorkWindow(code, parent); }, code);
}

}  // namespace tavlora
