#pragma once

#include "data/Schema.h"

#include <QList>

// The tables with every referenced table before the tables that refer to it: the order
// to create or fill them in, and reversed, to empty them. Defined with the DDL in
// Schema.cpp.
QList<const TableDef *> TablesInCreationOrder();
