/*
 * Creates the application object and keeps two process-wide hint settings that Qt consults through
 * an event filter and a proxy style. SetHints stores the settings and installs both hooks once, so
 * later calls change only the variables and the hooks pick up the new values.
 */
#include "platform/forms/application_form.h"

#include <QEvent>
#include <QProxyStyle>

#include "platform/forms/boxes_form.h"

namespace forms {

namespace {

bool gHintsOn = true;
int gHintPause = 700;

// Holds tool tips back while hints are off.
class HintFilter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTip && !gHintsOn) return true;
        return QObject::eventFilter(watched, event);
    }
};

class HintStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_ToolTip_WakeUpDelay) return gHintPause;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

std::unique_ptr<QApplication> StartFormsApplication(int& argc, char** argv, const char* programName) {
    auto app = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(programName));
    InstallQtMessageBoxes();
    return app;
}

void SetHints(bool on, int pauseMs) {
    gHintsOn = on;
    gHintPause = pauseMs < 0 ? 0 : pauseMs;
    static bool installed = false;
    // qApp is null until the application object exists. A call before then only stores the values,
    // and the hooks wait for a later call.
    if (!installed && qApp) {
        // The filter belongs to qApp as its child, and setStyle takes ownership of the style.
        qApp->installEventFilter(new HintFilter(qApp));
        QApplication::setStyle(new HintStyle);
        installed = true;
    }
}

bool HintsOn() {
    return gHintsOn;
}

int HintPause() {
    return gHintPause;
}

} // namespace forms
