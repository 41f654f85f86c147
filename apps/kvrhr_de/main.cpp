// The altitude calculator, German build.
#include "calculator/Calculator.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return kvr::hr::RunCalculator(kvr::hr::Build::German);
}
