-- The next generated invoice number is the largest generated one of the
-- account's active invoices; this key reads it without walking the invoices.
CREATE INDEX IF NOT EXISTS IX_FATURA_URETILEN_SAYI
    ON OS_FATURA (T_HESAPID, T_FATURANO_MANUELMI, T_AKTIF, T_FATURANO_SAYI);
