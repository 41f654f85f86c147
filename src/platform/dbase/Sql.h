#pragma once
// The statements the programs run, parsed into trees by our own small parser. Values never
// come from splicing: a '?' in the text is a parameter, bound when the statement runs.
#include "Value.h"

#include <QString>

#include <memory>
#include <vector>

namespace kvr::db::sql {

struct ColRef {
    QString qualifier;  // alias or table name; empty when the column stands alone
    QString name;
};

// A column, a constant, or a parameter.
struct Operand {
    enum class Kind { Column, Literal, Param };
    Kind kind = Kind::Literal;
    ColRef col;
    Value lit;
    int param = -1;  // position among the statement's '?' marks
    // A number literal: its position among the numbers of the text, and the minus before it.
    int slot = -1;
    bool negative = false;
};

enum class CmpOp { Eq, Ne, Lt, Gt, Le, Ge };

struct Select;

struct Cond {
    enum class Kind { Compare, IsNull, And, Or, Not, Exists };
    Kind kind = Kind::Compare;
    CmpOp op = CmpOp::Eq;
    Operand a, b;
    bool negated = false;  // IS NOT NULL
    std::unique_ptr<Cond> left, right;
    std::unique_ptr<Select> sub;
};

struct SelectItem {
    enum class Kind { Column, Max, Count };
    Kind kind = Kind::Column;
    ColRef col;
    bool star = false;  // COUNT(*)
};

struct OrderItem {
    ColRef col;
    bool descending = false;
};

struct Select {
    bool distinct = false;
    bool star = false;  // SELECT *
    std::vector<SelectItem> items;
    QString table, alias;
    std::unique_ptr<Cond> where;
    std::vector<OrderItem> order;
    bool aggregate() const;
};

struct Assignment {
    enum class Kind { Value, AddTo };  // col = operand, col = col2 +/- operand
    Kind kind = Kind::Value;
    QString column;
    Operand value;  // the new value, or the number added (negated for '-')
    ColRef source;  // for AddTo
    bool subtract = false;
};

struct Update {
    QString table;
    std::vector<Assignment> sets;
    std::unique_ptr<Cond> where;
};

struct Insert {
    QString table;
    std::vector<QString> columns;
    std::vector<Operand> values;
};

struct Statement {
    enum class Kind { Select, Update, Insert };
    Kind kind = Kind::Select;
    QString text;
    int paramCount = 0;
    std::unique_ptr<Select> select;
    std::unique_ptr<Update> update;
    std::unique_ptr<Insert> insert;
};

// Parses one statement; a text that is not one of the forms throws DbError naming the spot.
std::shared_ptr<const Statement> Parse(const QString& text);

// The programs write numbers into their statement texts, so one statement comes with ever
// new numbers. Shape gives the text with every number replaced by '#' (the same for all of
// them, and parsing to the same tree) and the numbers' values in the order of the text (the
// operands' slots). False when the text cannot be a statement: Parse then tells why.
bool Shape(const QString& text, QString* shape, std::vector<Value>* numbers);

// The value of a number literal as the parser reads it; false when it is out of range.
bool NumberValue(QStringView digits, bool negative, Value* out);

}  // namespace kvr::db::sql
