-- Station tables: generated from the column registry later.
CREATE TABLE TB_VEQpMOVMN (IOBJTV TEXT);
