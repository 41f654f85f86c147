#pragma once
// Field values, statement parameters and the layer's one error: what every part of the
// database speaks, from the file format and the parser up to the facade.
#include <QDate>
#include <QString>

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <variant>
#include <vector>

namespace kvr::db {

// A field value or a statement parameter. Integer and Long columns read as Int, Single as
// Single (a float), Date as Date, Boolean as Bool, Text as Text; a blank field reads as Null.
class Value {
public:
    enum class Kind { Null, Int, Single, Double, Date, Bool, Text };

    Value() = default;
    static Value Null() { return {}; }
    Value(int v) : v_(int64_t(v)) {}
    Value(int64_t v) : v_(v) {}
    Value(float v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(bool v) : v_(v) {}
    Value(const QDate& v) : v_(v) {}
    Value(const QString& v) : v_(v) {}
    Value(const char* v) : v_(QString::fromUtf8(v)) {}
    // Assignments of exactly these kinds go straight into the value (a value reused row by
    // row); every other type converts through the constructors as before.
    template <typename T>
        requires std::same_as<T, int> || std::same_as<T, int64_t> || std::same_as<T, QString>
    Value& operator=(const T& v) {
        if constexpr (std::same_as<T, QString>)
            v_ = v;
        else
            v_ = int64_t(v);
        return *this;
    }

    Kind kind() const { return Kind(v_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    // The text of a Text value as it is (null for every other kind).
    const QString* textValue() const { return std::get_if<QString>(&v_); }
    // The number of an Int value as it is (false for every other kind).
    bool intValue(int64_t* out) const {
        if (const int64_t* p = std::get_if<int64_t>(&v_)) {
            *out = *p;
            return true;
        }
        return false;
    }

    // Conversions as the run time made them: numbers from any numeric kind (Bool true = -1),
    // Null gives 0, "" or an invalid date. toInt rounds half to even.
    int64_t toInt() const;
    double toDouble() const;
    float toFloat() const;
    bool toBool() const;
    QDate toDate() const;
    // A number as its shortest text (Single with 7 digits, like SngText), a text as itself,
    // a date as dd.MM.yyyy, a Boolean as "True"/"False", Null as "".
    QString toString() const;

    bool operator==(const Value& o) const { return v_ == o.v_; }

private:
    std::variant<std::monostate, int64_t, float, double, QDate, bool, QString> v_;
};

using Params = std::vector<Value>;

// Every failure of the layer. text() is what the user is shown; a failure that means the
// database can no longer be reached (directory gone, file unreadable, lock timeout) carries
// "ODBC" in its text so that the program reconnects.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text, bool connectionLost = false);
    const QString& text() const { return text_; }
    bool connectionLost() const { return lost_; }

private:
    QString text_;
    bool lost_;
};

}  // namespace kvr::db
