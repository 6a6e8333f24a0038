-- sample script
select Name, "Order""Id" as oid from Customers
  where Age >= 21 and not city<>'Oslo' order
  by name;
INSERT INTO t VALUES (1, 2.5, 1e3, x'00ff', 'it''s', NULL);
/* multi
   line */ Select * From _tmp1 WHERE a=b Or c!=d;
SeLeCt 'two
lines' ? from dual;
SELECT 'never closed
