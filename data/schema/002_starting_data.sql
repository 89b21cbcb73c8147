-- Code lists shared by every account (T_HESAPID -7), help texts of the work
-- windows and the current release of this program (module 7).

INSERT INTO OS_GENELKOD (T_HESAPID, T_EKRAN, T_KOD, T_KODADI, T_KODALT, T_AKTIF) VALUES
  (-7, 'STOKBIRIM', 1, 'Adet', 0, 1),
  (-7, 'STOKBIRIM', 2, 'Kg', 0, 1),
  (-7, 'STOKBIRIM', 3, 'Litre', 0, 1),
  (-7, 'STOKBIRIM', 4, 'Metre', 0, 1),
  (-7, 'STOKBIRIM', 5, 'Paket', 0, 1),
  (-7, 'STOKBIRIM', 6, 'Koli', 0, 1),
  (-7, 'KDVORANI', 1, '0', 0, 1),
  (-7, 'KDVORANI', 2, '1', 0, 1),
  (-7, 'KDVORANI', 3, '10', 0, 1),
  (-7, 'KDVORANI', 4, '20', 0, 1),
  (-7, 'ODEMETURU', 1, 'Nakit', 0, 1),
  (-7, 'ODEMETURU', 2, 'Havale / EFT', 0, 1),
  (-7, 'ODEMETURU', 3, 'Kredi Kartı', 0, 1),
  (-7, 'ODEMETURU', 4, 'Çek', 0, 1),
  (-7, 'ODEMETURU', 5, 'Senet', 0, 1),
  (-7, 'PERSONELTURU', 1, 'Hesap Sahibi', 1, 1),
  (-7, 'PERSONELTURU', 2, 'Muhasebe', 2, 1),
  (-7, 'PERSONELTURU', 3, 'Personel', 3, 1);

INSERT INTO OS_FORMLAR (T_FORMKOD, T_FORMADI, T_ACIKLAMA, T_EGITIMLINK, T_WIDTH, T_ALT_ACIKLAMA, T_AKTIF) VALUES
  ('FrmFirmaIslemleri', 'Firma İşlemleri',
   'Alış ve satış yaptığınız <b>tedarikçi ve müşterilerinizi</b> buradan tanımlayın.<br><br>Alanlar arasında <b>Enter</b> ile ilerleyin; son alanda Enter kaydeder.<br><br>Listeden bir firmaya tıklayarak bilgilerini düzenleyebilir, sağ tık menüsüyle <b>aktif/pasif</b> yapabilirsiniz. Firmalar silinmez.',
   '<i>Firma adı hesabınızda benzersiz olmalıdır.</i>', 320,
   '* Yardıma ihtiyacın varsa biz <a href="https://tavlora.com.tr/yardim"><b><font color="#1565c0">buradayız. </font></b></a>', 1),
  ('FrmStokKarti', 'Ürün Tanımlama',
   'Sattığınız ve aldığınız <b>ürünlerin kartlarını</b> birim ve KDV oranıyla birlikte buradan tanımlayın.<br><br>Son alış ve satış fiyatları faturalarınızdan gösterilir.<br><br>Kayıtlı bir ürünün adı değiştirilemez; ürünü pasif yapıp yenisini açabilirsiniz.',
   '<i>Ürün adı hesabınızda benzersiz olmalıdır.</i>', 320,
   '* Yardıma ihtiyacın varsa biz <a href="https://tavlora.com.tr/yardim"><b><font color="#1565c0">buradayız. </font></b></a>', 1),
  ('FrmAlisSatisIslemleri', 'Alış/Satış İşlemleri',
   'Alış ve satış <b>faturalarınızı</b> satır satır oluşturun.<br><br>Ürün, miktar ve birim fiyatı girip <b>Ekle</b> ile satırı ekleyin; tüm satırlar hazır olunca <b>Kaydet</b> ile faturayı kaydedin.<br><br>Fatura numarasını yazabilir veya programa ürettirebilirsiniz.',
   '<i>Kaydedilmeyen satırlar pencere yeniden açıldığında silinir.</i>', 340,
   '* Yardıma ihtiyacın varsa biz <a href="https://tavlora.com.tr/yardim"><b><font color="#1565c0">buradayız. </font></b></a>', 1),
  ('FrmOdemeIslemleri', 'Ödeme İşlemleri',
   'Tedarikçilerinize yaptığınız <b>ödemeleri</b> ve müşterilerinizden aldığınız <b>tahsilatları</b> buradan kaydedin.<br><br>Firma seçildiğinde güncel bakiyesi gösterilir.<br><br>Çek ve senet ödemelerinde evrak bilgilerini doldurun.',
   '<i>Tutar her zaman pozitiftir; yönü işlem türü belirler.</i>', 320,
   '* Yardıma ihtiyacın varsa biz <a href="https://tavlora.com.tr/yardim"><b><font color="#1565c0">buradayız. </font></b></a>', 1),
  ('FrmAlisSatisTakip', 'Alış/Satış Takip',
   'Bir firmanın seçtiğiniz tarih aralığındaki <b>faturalarını ve ödemelerini</b> ve güncel <b>bakiyesini</b> görün.<br><br>Tarihleri girip <b>Sorgula</b> ile listeyi alın.',
   '<i>Bakiye tarih aralığından bağımsız olarak tüm hareketlerden hesaplanır.</i>', 320,
   '* Yardıma ihtiyacın varsa biz <a href="https://tavlora.com.tr/yardim"><b><font color="#1565c0">buradayız. </font></b></a>', 1);

INSERT INTO DOVRA_MODUL_VERSIYON (T_MODUL, T_AKTIF, T_VERSIYON, T_VERSIYON_BOYUT, T_VERSIYON_NOT) VALUES
  (7, 1, '@PROGRAM_VERSION@', '', 'İlk sürüm');
