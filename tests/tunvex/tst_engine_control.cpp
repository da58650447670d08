#include <QtTest>
class TstEngineControl : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TstEngineControl)
#include "tst_engine_control.moc"
