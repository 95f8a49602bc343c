// The start-up picture: a borderless 640 by 480 window that stays up for 3 seconds, or until a key is
// released on it or it is clicked.
#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace oobeditor {

class TSplash : public QWidget {
    Q_OBJECT
  public:
    explicit TSplash(QWidget* parent = nullptr);

    QLabel* Image1;
    QTimer* Timer1; // enabled at creation
    bool TimerEnabled() const;

  signals:
    void finished();

  public slots:
    void Timer1Timer();

  protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void StopTimer();
};

} // namespace oobeditor
