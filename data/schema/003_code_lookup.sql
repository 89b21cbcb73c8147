-- Code lists are joined by list name and code (a product's unit text), not
-- only walked by list name: an exact key keeps such joins from buffering.
CREATE INDEX IX_GENELKOD_KOD ON OS_GENELKOD (T_EKRAN, T_HESAPID, T_KOD);
