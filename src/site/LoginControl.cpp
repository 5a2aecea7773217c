/*
 * Runs a login from the login bar, the saved-logins menu or the tray, and keeps the session's
 * account in step with the site. login() marks itself running, waits for the site and stamps when
 * it ended. Each entry point refuses a request made during the last login, or during a download,
 * before calling login(). Each then calls updateLoginId(), which reads the site's account and
 * switches the views over when it changed.
 */
#include "site/LoginControl.h"

#include "common/NaviSession.h"
#include "platform/GuiThreadWait.h"
#include "site/htmlYahoo.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace {
const QString notLoggedIn = QStringLiteral("ログインしていません");
}

LoginControl::LoginControl(NaviSession& session, Window& window, QObject* parent)
    : QObject(parent), m_session(session), m_window(window)
{
}

bool LoginControl::loginAllowed()
{
    // A login is allowed only when no download kind is set and no message is being posted.
    if (m_session.downloadKind == 0 && !m_session.postingMessage)
        return true;
    m_session.addLogMessage(QStringLiteral("ダウンロード中はログインできません"));
    return false;
}

bool LoginControl::askedDuringTheLastLogin() const
{
    // An input time earlier than the last login's end means the click or key arrived while that
    // login waited.
    return m_loggingIn || GuiThreadWait::inputTime() < m_lastLoginEnded;
}

bool LoginControl::login(const QString& id, const QString& password)
{
    // A login asked for from events handled during the site wait returns here without sending
    // anything.
    if (id.isEmpty() || password.isEmpty() || m_loggingIn)
        return false;
    m_loggingIn = true;
    // The guard clears the flag and stamps the end time on every return path.
    const auto ended = qScopeGuard([this] {
        m_loggingIn = false;
        m_lastLoginEnded = std::chrono::steady_clock::now();
    });
    const bool buttonWasEnabled = m_window.loginButtonEnabled();
    m_window.setLoginButtonEnabled(false);
    // Repaint the button; a click queued meanwhile must not start anything during the login.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool accepted = htmlYahoo().login(id, password);
    m_window.showLoginResult(accepted ? id + QStringLiteral("でログインしました")
                                      : QStringLiteral("ログインに失敗しました"));
    // The button returns to the state it had before the login.
    m_window.setLoginButtonEnabled(buttonWasEnabled);
    return accepted;
}

void LoginControl::updateLoginId()
{
    // Copied before setLoginId, so a change can be seen: "" to "abc" adopts the account, while
    // "abc" to "" only shows the not-logged-in text.
    const QString previous = m_session.loginId;
    m_session.setLoginId(htmlYahoo().getLoginId());
    const QString& loginId = m_session.loginId;
    if (loginId.isEmpty()) {
        m_window.showAccount(notLoggedIn);
        return;
    }
    m_window.showAccount(QStringLiteral("ログインID：") + loginId);
    if (loginId != previous)
        m_window.adoptAccount();
}

bool LoginControl::checkLoginStatus()
{
    updateLoginId();
    if (m_session.loginId.isEmpty()) {
        m_session.addLogMessage(QStringLiteral("ログインしていません。処理を中止します。"));
        return false;
    }
    // A second site query, made only once an account exists, to see whether it must confirm its
    // password.
    htmlYahoo yahoo;
    if (!yahoo.isPasswordReconfirmation())
        return true;
    m_session.addLogMessage(yahoo.accountId +
                            QStringLiteral("：再パスワード要求がありました。処理を中止します。"));
    return false;
}

void LoginControl::ToolButtonLoginClick()
{
    if (askedDuringTheLastLogin() || !loginAllowed())
        return;
    // Enter in the login fields comes here too: it is refused while the button is (no database).
    if (!m_window.loginButtonEnabled() || !m_session.connection.isOpen())
        return;
    // The result is not needed here: updateLoginId shows whatever account the site now reports.
    login(m_window.loginIdText(), m_window.passwordText());
    updateLoginId();
}

void LoginControl::ComboBoxLoginIdChange(const QString& text)
{
    const auto saved = savedLogins.constFind(text);
    // An id with no saved password leaves the password field as it was.
    if (saved != savedLogins.constEnd())
        m_window.setPasswordText(saved.value());
}

void LoginControl::executePopupMenuLogin(const QString& id)
{
    if (askedDuringTheLastLogin() || !loginAllowed())
        return;
    // An id missing from savedLogins gives an empty password, which login() refuses without asking
    // the site.
    login(id, savedLogins.value(id));
    updateLoginId();
}

void LoginControl::executePopupMenuTrayLogin(const QString& id)
{
    if (askedDuringTheLastLogin() || !loginAllowed())
        return;
    m_window.stopTrayLoginBalloon();
    const bool accepted = login(id, savedLogins.value(id));
    const QString report =
        accepted ? QStringLiteral("ログインしました") : QStringLiteral("ログインに失敗しました");
    const NaviOptions& options = m_session.options;
    // A balloon is used only when the tray can show one and the options ask for it; otherwise the
    // notice window is shown.
    if (m_window.balloonAvailable() && options.loginTaskTrayShowBalloon)
        m_window.showTrayLoginBalloon(id, report, accepted, options.loginTaskTrayShowMessageTime);
    else
        m_window.showTrayLoginNotice(id, accepted, options.loginTaskTrayShowMessageTime);
    updateLoginId();
}
