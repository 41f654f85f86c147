// The result monitor Kvrwatch.
#include "monitor/KvrWatch.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return kvr::RunKvrWatch();
}
