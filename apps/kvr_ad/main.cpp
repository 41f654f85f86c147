// The contest program Kvr_ad.
#include "kvrad/KvrAd.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return kvr::RunKvrAd();
}
