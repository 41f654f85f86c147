#pragma once
// The competitor arrays: element i belongs to line i of LstCmpCtr, per flight 1..3 where they
// have one. They grow with the list; whoever inserts or removes a competitor line moves the
// elements with it (InsertCompetitorAt / RemoveCompetitorAt).
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace kvr {

// One value per competitor line, growing on write; reading past the end gives T{}.
template <typename T>
class CmpArray {
public:
    T& operator()(int i) {
        if (i < 0) i = 0;
        if (size_t(i) >= v_.size()) v_.resize(size_t(i) + 1);
        return v_[size_t(i)];
    }
    T operator()(int i) const { return (i >= 0 && size_t(i) < v_.size()) ? v_[size_t(i)] : T{}; }
    void clear() { v_.clear(); }
    void insertAt(int i) {
        if (i < 0) i = 0;
        (*this)(i);
        v_.insert(v_.begin() + i, T{});
    }
    void removeAt(int i) {
        if (i >= 0 && size_t(i) < v_.size()) v_.erase(v_.begin() + i);
    }

private:
    std::vector<T> v_;
};

// One value per flight 1..3 and competitor line: A(f, i).
template <typename T>
class FlyArray {
public:
    T& operator()(int f, int i) { return a_[size_t(f < 0 || f > 3 ? 0 : f)](i); }
    T operator()(int f, int i) const { return a_[size_t(f < 0 || f > 3 ? 0 : f)](i); }
    void clear() { for (auto& a : a_) a.clear(); }
    void insertAt(int i) { for (auto& a : a_) a.insertAt(i); }
    void removeAt(int i) { for (auto& a : a_) a.removeAt(i); }

private:
    std::array<CmpArray<T>, 4> a_;
};

extern FlyArray<int16_t>& HghCmp;  // altitude of flight f, m
extern FlyArray<int16_t>& ErrCmp;  // deviation of flight f, per cent
extern FlyArray<QString>& StsCmp;  // status of flight f: "OK", "NC", "TL", "DQ" or ""
extern CmpArray<int16_t>& ResCmp;  // result, m (0 = none)
extern CmpArray<int16_t>& PlcCmp;  // place (0 = none)

void ResetCompetitorArrays();
// Opens an empty element at line i (the following ones move down) / removes line i's elements.
void InsertCompetitorAt(int i);
void RemoveCompetitorAt(int i);

}  // namespace kvr
