// TTimerUp: the count-up timer window. Its rules are in CountUp; this shows them and forwards to them.
#include "timers/widgets/Timeup.h"

#include "platform/ElapsedClock.h"
#include "platform/ErrorSink.h"
#include "platform/help/HelpContext.h"
#include "platform/help/HelpTopics.h"
#include "timers/RateList.h"
#include "timers/widgets/BeatTimer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

TTimerUp::TTimerUp(const TimerContext &context)
    : TimerWindow(context, QStringLiteral("TimerUp"), QStringLiteral("Up"), QSize(186, 84),
                  HelpTopics::kTimerUpHelp)
{
    Elapsed = displayPanel(QStringLiteral("Elapsed"), QRect(4, 4, 178, 36));

    MoneyBox = new QComboBox(this);
    MoneyBox->setObjectName(QStringLiteral("MoneyBox"));
    MoneyBox->setGeometry(m_design.rect(4, 43, 82, 22));
    MoneyBox->setEditable(true);
    // The list holds the rates of the file only; typing a rate does not add it until it is used.
    MoneyBox->setInsertPolicy(QComboBox::NoInsert);
    MoneyBox->setMaxVisibleItems(static_cast<int>(RateList::kMaxRates));
    MoneyBox->setEditText(QStringLiteral("99.99"));
    setHint(MoneyBox, QStringLiteral("Dollar Amount Per Hour"));
    HelpContext::set(MoneyBox, HelpTopics::kTimerUpRateHelp);

    MoneyBtn = speedButton(this, QStringLiteral("MoneyBtn"), TimerPicture::Money,
                           QStringLiteral("Use dollar amount"), QRect(88, 43, 23, 22), Toggle::Yes);
    RunPauseBtn = speedButton(this, QStringLiteral("RunPauseBtn"), TimerPicture::RunPause,
                              QStringLiteral("Start timer"), QRect(112, 43, 23, 22), Toggle::Yes);
    connect(Timer1, &BeatTimer::timeout, this, &TTimerUp::Timer1Timer);
    connect(RunPauseBtn, &QToolButton::clicked, this, &TTimerUp::RunPauseBtnClick);
    connect(MoneyBtn, &QToolButton::clicked, this, &TTimerUp::MoneyBtnClick);

    setTabOrder(MoneyBox, MoneyBtn);
    setTabOrder(MoneyBtn, RunPauseBtn);
    setTabOrder(RunPauseBtn, SpeedButton3);
    setTabOrder(SpeedButton3, SpeedButton4);
    setTabOrder(SpeedButton4, Edit1);
    MoneyBox->setFocus();
}

void TTimerUp::FormShow()
{
    const RateList::Read read = RateList::read(m_context.rateFile);
    setRates(read.rates);
    m_state = CountUp();
    if (read.error)
        m_context.errors.reportError(*read.error);
}

void TTimerUp::setRates(const std::vector<std::string> &rates)
{
    // The first rate is selected; an empty list leaves an empty rate.
    MoneyBox->clear();
    for (const std::string &rate : rates)
        MoneyBox->addItem(QString::fromUtf8(rate.data(), static_cast<qsizetype>(rate.size())));
    MoneyBox->setCurrentIndex(rates.empty() ? -1 : 0);
    if (rates.empty())
        MoneyBox->setEditText(QString());
}

void TTimerUp::report(const std::vector<std::string> &errors)
{
    for (const std::string &error : errors)
        m_context.errors.reportError(error);
}

void TTimerUp::RunPauseBtnClick()
{
    const std::int64_t now = m_context.elapsed.elapsedMsec();
    if (RunPauseBtn->isChecked()) {
        setHint(RunPauseBtn, QStringLiteral("Pause Timer"));
        m_state.start(now);
        Timer1->start();
    } else {
        setHint(RunPauseBtn, QStringLiteral("Start Timer"));
        m_state.pause(now);
        Timer1->stop();
    }
}

void TTimerUp::Timer1Timer()
{
    const CountUp::Shown shown = m_state.Timer1Timer(
        m_context.elapsed.elapsedMsec(), MoneyBtn->isChecked() ? CountUp::Money::On : CountUp::Money::Off,
        MoneyBox->currentText().toStdString());
    if (shown.display)
        Elapsed->showText(QString::fromStdString(*shown.display));
    if (shown.error)
        m_context.errors.reportError(*shown.error);
}

void TTimerUp::MoneyBtnClick()
{
    if (!MoneyBtn->isChecked()) {
        MoneyBox->setEnabled(true);
        setHint(MoneyBtn, QStringLiteral("Use Dollar Amount"));
        Elapsed->showText(QString::fromStdString(m_state.moneyOff()));
        return;
    }
    // The rate cannot be changed while the amount is shown.
    MoneyBox->setEnabled(false);
    setHint(MoneyBtn, QStringLiteral("See Elapsed Time"));
    const CountUp::MoneyOn on = m_state.moneyOn(MoneyBox->currentText().toStdString(), m_context.rateFile);
    const QString rate = QString::fromStdString(on.rate);
    if (!on.rates.empty())
        setRates(on.rates);
    MoneyBox->setEditText(rate);
    if (on.display) {
        Elapsed->showText(QString::fromStdString(*on.display));
    } else {
        // A rate that is not a number: money mode is not taken up, and the rate can be put right.
        MoneyBtn->setChecked(false);
        MoneyBox->setEnabled(true);
        setHint(MoneyBtn, QStringLiteral("Use Dollar Amount"));
    }
    report(on.errors);
}
