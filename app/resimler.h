#pragma once

#include <QIcon>

namespace tavlora {

// Pictures of the main window's buttons, drawn by the program itself.
enum class Resim {
    KilitKapali,
    KilitAcik,
    AlisSatis,
    Rapor,
    Tanimlama,
    Ayarlar,
    Sms,
    Gorevli,
    Kullanicilar,
    Duyuru,
    HesapMakinesi,
    Yardim
};

QIcon ResimAl(Resim resim, int size = 40);

}  // namespace tavlora
