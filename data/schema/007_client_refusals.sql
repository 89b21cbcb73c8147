-- What no window ever does, the database refuses to the client's own login, so
-- that whoever holds that login cannot destroy books: a saved invoice and its
-- lines are never changed or deleted, the movement counter never goes back, a
-- login row's exit time is written once. The administrator is not bound here
-- (restores, support).
CREATE TRIGGER TR_FATURA_SILME BEFORE DELETE ON OS_FATURA FOR EACH ROW
  IF SUBSTRING_INDEX(USER(), '@', 1) = 'dovra_vt' AND OLD.T_AKTIF <> 2 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Kaydedilmiş fatura silinemez.'; END IF;

CREATE TRIGGER TR_FATURADETAY_DEGISIKLIK BEFORE UPDATE ON OS_FATURADETAY FOR EACH ROW
  IF SUBSTRING_INDEX(USER(), '@', 1) = 'dovra_vt' AND (OLD.T_AKTIF <> 2 OR OLD.T_FATURAID <> 0) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Faturaya bağlanmış satır değiştirilemez.'; END IF;

CREATE TRIGGER TR_FATURADETAY_SILME BEFORE DELETE ON OS_FATURADETAY FOR EACH ROW
  IF SUBSTRING_INDEX(USER(), '@', 1) = 'dovra_vt' AND (OLD.T_AKTIF <> 2 OR OLD.T_FATURAID <> 0) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Faturaya bağlanmış satır silinemez.'; END IF;

CREATE TRIGGER TR_HESAP_SAYAC BEFORE UPDATE ON OS_HESAP FOR EACH ROW
  IF SUBSTRING_INDEX(USER(), '@', 1) = 'dovra_vt' AND NOT (NEW.T_HARDID >= OLD.T_HARDID) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Hareket sayacı geri alınamaz.'; END IF;

CREATE TRIGGER TR_GIRIS_CIKIS BEFORE UPDATE ON OS_KULLANICI_GIRIS FOR EACH ROW
  IF SUBSTRING_INDEX(USER(), '@', 1) = 'dovra_vt'
     AND (OLD.T_CIKIS IS NOT NULL OR NEW.T_GIRISID <> OLD.T_GIRISID OR NEW.T_USERID <> OLD.T_USERID
          OR NEW.T_HESAP_ID <> OLD.T_HESAP_ID OR NOT (NEW.T_GIRISTAR <=> OLD.T_GIRISTAR)) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Oturum kaydı değiştirilemez.'; END IF;
