/*
 * Arms a repeating timer in the constructor and sends the timeout, a key release and a mouse press
 * alike to StopTimer, which emits finished only when it finds the timer still running.
 */
#include "tools/oobeditor/splash_form.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace oobeditor {

TSplash::TSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setFixedSize(640, 480);
    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, 640, 480);
    Image1->setPixmap(QPixmap(QStringLiteral(":/oobeditor/splash.jpg")));
    // The label covers the whole window, so a press lands on it first and is caught here.
    Image1->installEventFilter(this);
    Timer1 = new QTimer(this);
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, &TSplash::Timer1Timer);
    Timer1->start();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

bool TSplash::TimerEnabled() const {
    return Timer1->isActive();
}

void TSplash::StopTimer() {
    // One press can pass through both the filter and mousePressEvent; this test keeps the second
    // call from emitting finished again.
    if (!Timer1->isActive()) return;
    Timer1->stop();
    emit finished();
}

void TSplash::Timer1Timer() {
    StopTimer();
}

void TSplash::keyReleaseEvent(QKeyEvent*) {
    StopTimer();
}

void TSplash::mousePressEvent(QMouseEvent*) {
    StopTimer();
}

bool TSplash::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress) StopTimer();
    return QWidget::eventFilter(watched, event);
}

} // namespace oobeditor
