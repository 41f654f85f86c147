#pragma once
// Column types and table definitions: what a schema asks for, before any file holds it.
#include <QString>

#include <vector>

namespace kvr::db {

// Column types of the schema.
enum class ColType { Integer, Long, Single, Date, Boolean, Text };

struct ColumnDef {
    QString name;
    ColType type = ColType::Integer;
    int size = 0;  // Text(n): the most characters
};

struct TableDef {
    QString name;  // file <NAME>.DBF in the database directory
    std::vector<ColumnDef> columns;
};

}  // namespace kvr::db
