#include "Value.h"

#include "platform/files/Numbers.h"

#include <cmath>
#include <limits>

namespace kvr::db {

// ---- Value ---------------------------------------------------------------------------------

namespace {
// Day 0 of the numbers dates convert to and from: 1 January 1900 is 2, and earlier days are
// negative.
const QDate kDayZero(1899, 12, 30);

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4. The bounds lie just inside the
// int64_t range, because casting a double beyond it is undefined.
int64_t roundClamp(double d) {
    if (std::isnan(d)) return 0;
    const double r = RoundHalfEven(d);
    if (r <= -9.2e18) return std::numeric_limits<int64_t>::min();
    if (r >= 9.2e18) return std::numeric_limits<int64_t>::max();
    return int64_t(r);
}
}  // namespace

int64_t Value::toInt() const {
    switch (kind()) {
    case Kind::Null: return 0;
    case Kind::Int: return std::get<int64_t>(v_);
    case Kind::Single: return roundClamp(double(std::get<float>(v_)));
    case Kind::Double: return roundClamp(std::get<double>(v_));
    case Kind::Bool: return std::get<bool>(v_) ? -1 : 0;
    case Kind::Date: {
        const QDate& d = std::get<QDate>(v_);
        return d.isValid() ? kDayZero.daysTo(d) : 0;
    }
    case Kind::Text: return roundClamp(Val(std::get<QString>(v_)));
    }
    return 0;
}

double Value::toDouble() const {
    switch (kind()) {
    case Kind::Null: return 0;
    case Kind::Int: return double(std::get<int64_t>(v_));
    case Kind::Single: return double(std::get<float>(v_));
    case Kind::Double: return std::get<double>(v_);
    case Kind::Bool: return std::get<bool>(v_) ? -1 : 0;
    case Kind::Date: {
        const QDate& d = std::get<QDate>(v_);
        return d.isValid() ? double(kDayZero.daysTo(d)) : 0;
    }
    case Kind::Text: return Val(std::get<QString>(v_));
    }
    return 0;
}

float Value::toFloat() const {
    // A Single is returned as stored; other kinds go through double and may lose digits.
    if (kind() == Kind::Single) return std::get<float>(v_);
    return float(toDouble());
}

bool Value::toBool() const {
    switch (kind()) {
    case Kind::Null: return false;
    case Kind::Bool: return std::get<bool>(v_);
    case Kind::Text: {
        const QString t = std::get<QString>(v_).trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
        return Val(t) != 0;
    }
    // Numbers and dates are true unless zero, so day 0 and an invalid date both give false.
    default: return toDouble() != 0;
    }
}

QDate Value::toDate() const {
    switch (kind()) {
    case Kind::Null: return {};
    case Kind::Date: return std::get<QDate>(v_);
    case Kind::Text: {
        const QString t = std::get<QString>(v_).trimmed();
        // Tried from strict to loose: 05.03.2024 fits the first pattern, 5.3.2024 only the second,
        // 2024-03-05 the ISO form.
        QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
        if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
        if (!d.isValid()) d = QDate::fromString(t, Qt::ISODate);
        return d;
    }
    // Without this case True would become day -1, 29 December 1899.
    case Kind::Bool: return {};
    default: {
        const double x = toDouble();
        // Also keeps the cast below within range. The fraction is then cut toward zero: 2.75 gives
        // day 2, -1.5 gives day -1.
        if (!std::isfinite(x) || std::fabs(x) > 3.0e6) return {};
        return kDayZero.addDays(int64_t(std::trunc(x)));
    }
    }
}

QString Value::toString() const {
    switch (kind()) {
    case Kind::Null: return {};
    case Kind::Int: return QString::number(std::get<int64_t>(v_));
    // Widened to double, a float such as 0.1 would show digits beyond its own precision.
    case Kind::Single: return SngText(std::get<float>(v_));
    case Kind::Double: return DblText(std::get<double>(v_));
    case Kind::Bool: return std::get<bool>(v_) ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Date: {
        const QDate& d = std::get<QDate>(v_);
        // The same pattern toDate tries first, so a date with a four-digit year survives the way
        // through text.
        return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    }
    case Kind::Text: return std::get<QString>(v_);
    }
    return {};
}

// ---- DbError -------------------------------------------------------------------------------

DbError::DbError(const QString& text, bool connectionLost)
    : std::runtime_error(text.toStdString()), text_(text), lost_(connectionLost) {}

}  // namespace kvr::db
