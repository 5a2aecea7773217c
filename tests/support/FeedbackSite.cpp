/*
 * Serves a fake feedback flow on a FakeSite for tests: a form page, a confirmation page that
 * answers the posted form, and submit and edit endpoints, all registered as handlers in the
 * constructor. The handlers share one State through a shared_ptr they capture by value, so the
 * state lives as long as the handlers do. Its mutex guards every field, so the test's setters and
 * the site's handlers can run on different threads. Each request is first appended to the hit
 * list, then checked against the per-path failures, then shaped by the current variants. Tests set
 * variants before a page is fetched and read the hits afterwards.
 */
#include "FeedbackSite.h"

#include "platform/DataFolder.h"
#include "platform/IniFile.h"

#include <QMap>
#include <QMutex>
#include <QMutexLocker>

#include <optional>

struct FeedbackSite::State
{
    QMutex mutex;
    // Read by the preview handler on each POST, so a change applies from the next confirmation
    // page on.
    Confirmation confirmation = Confirmation::Upper;
    Result result = Result::Sent;
    // Only the form page's normal answer carries this delay; failures and the redirect go out at
    // once.
    int formDelayMs = 0;
    // Empty means no redirect; any other text is sent as the Location of a 302 answer.
    QString formRedirect;
    ForeignForm foreignForm = ForeignForm::None;
    QString foreignAction;
    // Grows by one entry for each request to any of the four paths, in arrival order; nothing in
    // this file clears it.
    QList<Hit> hits;
    QMap<QByteArray, int> failures; // path: status, 0 for a dropped connection
    // The failure set for the request's path, if any.
    std::optional<FakeSite::Response> failure(const FakeSite::Request& request)
    {
        QMutexLocker lock(&mutex);
        // The lookup uses the path alone, so a request with a query string matches the same entry.
        const auto found = failures.constFind(request.path());
        if (found == failures.constEnd())
            return std::nullopt;
        FakeSite::Response response;
        // A stored 0 asks for a dropped connection; any other value is sent as the status with the
        // short error page, so 503 gives drop false and status 503.
        response.drop = *found == 0;
        response.status = *found;
        response.body = "<html><body>error</body></html>";
        return response;
    }
};

namespace {

// Wraps a body fragment in a whole UTF-8 document; the closing body tag follows the fragment's
// last line break, which the MarkerLast answer relies on when it replaces that tag.
QByteArray page(const QString& body)
{
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>評価</title></head>"
                          "<body>\n%1</body></html>")
        .arg(body)
        .toUtf8();
}

FakeSite::Response html(const QString& body)
{
    FakeSite::Response response;
    // The header's charset matches the meta tag and the toUtf8 encoding of page().
    response.contentType = "text/html; charset=utf-8";
    response.body = page(body);
    return response;
}

// A field value as an attribute: line breaks as character references, kept as they are.
QString attribute(const QString& value)
{
    // toHtmlEscaped leaves line breaks raw, and HTML parsing turns raw CR LF into LF, so they
    // become character references: a comment "a\r\nb" comes back from the hidden input as
    // "a\r\nb".
    QString escaped = value.toHtmlEscaped();
    escaped.replace(u'\r', QStringLiteral("&#13;"));
    escaped.replace(u'\n', QStringLiteral("&#10;"));
    return escaped;
}

// Parses a URL-encoded form body into name-value pairs, keeping their order and any repeated
// names; "a=1&&b" gives ("a","1") and ("b","").
QList<std::pair<QString, QString>> formFields(const QByteArray& body)
{
    QList<std::pair<QString, QString>> fields;
    for (QByteArray pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        // Plus becomes a space before percent-decoding, so a literal plus sent as %2B survives as
        // "+".
        pair.replace('+', ' ');
        const qsizetype eq = pair.indexOf('=');
        // A pair without '=' counts as a name with an empty value.
        const QByteArray name = eq < 0 ? pair : pair.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        fields.append({QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                       QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return fields;
}

// Hidden, aimed at another host, with the fields given.
QString foreignForm(const QString& action, const QString& fields)
{
    // Only the action is escaped; fields goes in as given, so callers pass finished input markup.
    return QStringLiteral("<form style=\"display:none\" method=\"post\" action=\"%1\">\n%2"
                          "<input type=\"submit\" value=\"評価を送信する\">\n</form>\n")
        .arg(attribute(action), fields);
}

} // namespace

// The first field with that name wins; a missing name yields a null string, which toInt reads as
// 0.
QString FeedbackSite::Hit::field(const QString& name) const
{
    for (const auto& [key, value] : fields)
        if (key == name)
            return value;
    return QString();
}

// Index i holds the text for rating value i + 1; the list is built once on first use.
const QStringList& FeedbackSite::ratingTexts()
{
    static const QStringList texts = {QStringLiteral("非常に良い"), QStringLiteral("良い"),
                                      QStringLiteral("どちらでもない"), QStringLiteral("悪い"),
                                      QStringLiteral("非常に悪い")};
    return texts;
}

// Writes the host prefixes and the domain into the setting.ini of whatever folder DataFolder
// points to now, so the program under test builds "page" and "edit" hosts on this fake site's
// port.
FeedbackSite::FeedbackSite(FakeSite& site) : m_site(site), m_state(std::make_shared<State>())
{
    IniFile ini(DataFolder::filePath(QStringLiteral("setting.ini")));
    ini.writeString(QStringLiteral("Site"), QStringLiteral("ItemPagePrefix"),
                    QStringLiteral("page"));
    ini.writeString(QStringLiteral("Site"), QStringLiteral("FeedbackHostPrefix"),
                    QStringLiteral("edit"));
    ini.writeString(QStringLiteral("Site"), QStringLiteral("AuctionDomain"),
                    QStringLiteral("localhost:") + QString::number(site.port()));

    // The lambdas hold a copy of the pointer, not this, so they never reach into the FeedbackSite
    // object itself.
    const std::shared_ptr<State> state = m_state;
    // Builds the hit, parsing the form fields, before taking the lock, and returns a copy so the
    // caller reads the fields without holding it.
    const auto record = [state](const FakeSite::Request& request) {
        Hit hit{request.method, request.path(), request.query(), request.header("Host"),
                request.method == "POST" ? formFields(request.body)
                                         : QList<std::pair<QString, QString>>()};
        QMutexLocker lock(&state->mutex);
        state->hits.append(hit);
        return hit;
    };

    // The hit is recorded before the failure check, so failed and redirected requests still show
    // up in hits().
    m_site.setHandler("GET", formPath, [record, state](const FakeSite::Request& request) {
        record(request);
        if (const std::optional<FakeSite::Response> failure = state->failure(request))
            return *failure;
        int delayMs;
        QString redirect, foreign;
        {
            QMutexLocker lock(&state->mutex);
            delayMs = state->formDelayMs;
            redirect = state->formRedirect;
            if (state->foreignForm == ForeignForm::AfterTheFeedbackForm)
                foreign = foreignForm(state->foreignAction,
                                      QStringLiteral("<textarea name=\"comment\"></textarea>\n"));
        }
        // A redirect takes precedence over the delay and the foreign form, which are ignored for
        // it.
        if (!redirect.isEmpty()) {
            FakeSite::Response response;
            response.status = 302;
            response.headers.append({"Location", redirect.toUtf8()});
            return response;
        }
        // The placeholder with an empty value comes first, then options valued 1 to 5 in
        // ratingTexts() order.
        QString options = QStringLiteral("<option value=\"\">選択してください</option>\n");
        for (int i = 0; i < 5; ++i)
            options += QStringLiteral("<option value=\"%1\">%2</option>\n")
                           .arg(i + 1)
                           .arg(ratingTexts()[i]);
        // %3 is empty unless AfterTheFeedbackForm is set; it then follows the site's form, so its
        // text area is the last one on the page.
        FakeSite::Response response =
            html(QStringLiteral("<form method=\"post\" action=\"%1\">\n"
                                "<select name=\"rating\">\n%2</select>\n"
                                "<textarea name=\"comment\" rows=\"5\"></textarea>\n"
                                "<input type=\"submit\" value=\"確認する\">\n"
                                "</form>\n%3")
                     .arg(QString::fromLatin1(previewPath), options, foreign));
        response.delayMs = delayMs;
        return response;
    });

    m_site.setHandler("POST", previewPath, [record, state](const FakeSite::Request& request) {
        const Hit hit = record(request);
        if (const std::optional<FakeSite::Response> failure = state->failure(request))
            return *failure;
        Confirmation variant;
        QString foreignAction;
        {
            QMutexLocker lock(&state->mutex);
            variant = state->confirmation;
            if (state->foreignForm == ForeignForm::BeforeTheSendForm)
                foreignAction = state->foreignAction;
        }
        // A missing or non-numeric rating gives 0 and an empty shown text; "3" shows
        // ratingTexts()[2].
        const int number = hit.field(QStringLiteral("rating")).toInt();
        QString shown = number >= 1 && number <= 5 ? ratingTexts()[number - 1] : QString();
        // OtherRating shows the first text whatever was posted, while the echoed value stays the
        // posted number.
        if (variant == Confirmation::OtherRating)
            shown = ratingTexts()[0];
        const QString comment = hit.field(QStringLiteral("comment"));
        // The echo carries the escaped comment and the parsed number, so a posted rating "abc" is
        // echoed as 0.
        const QString echo =
            QStringLiteral("<input type=\"hidden\" name=\"comment\" value=\"%1\">\n"
                           "<input type=\"hidden\" name=\"rating\" value=\"%2\">\n")
                .arg(attribute(comment))
                .arg(number);
        // An edit form first, its comment echoed in a hidden and a text input.
        QString body = QStringLiteral("<form method=\"post\" action=\"%1\">\n%2"
                                      "<input type=\"text\" name=\"shown\" value=\"%3\">\n"
                                      "<input type=\"submit\" value=\"修正する\">\n</form>\n")
                           .arg(QString::fromLatin1(editPath), echo, attribute(comment));
        // The foreign form goes between the edit form and the send form and reuses the echo, so it
        // carries the same hidden fields as the real send form.
        if (!foreignAction.isEmpty())
            body += foreignForm(foreignAction, echo);
        body += QStringLiteral("<form method=\"post\" action=\"%1\">\n%2"
                               "<input type=\"submit\" value=\"評価を送信する\">\n</form>\n")
                    .arg(QString::fromLatin1(submitPath), echo);
        // Lower and Upper differ only in the case of the tags; every other variant uses the
        // upper-case lines.
        const QString rating = variant == Confirmation::Lower
                                   ? QStringLiteral("<b>評価</b>\n<small>%1</small>\n")
                                   : QStringLiteral("<B>評価</B>\n<SMALL>%1</SMALL>\n");
        // MarkerLast leaves out the rating lines and the shown text; only the bare marker appears,
        // placed just before the closing body tag.
        if (variant == Confirmation::MarkerLast) {
            // The body's outer HTML ends the marker's line with "</body>", no line follows.
            FakeSite::Response response = html(QString());
            response.body = page(body).replace("</body>", "<B>評価</B></body>");
            return response;
        }
        // The rating lines come before all the forms.
        return html(rating.arg(shown) + body);
    });

    // The submit handler does not consult the failure map, so failPage has no effect on it.
    const auto result = [record, state](const FakeSite::Request& request) {
        record(request);
        QMutexLocker lock(&state->mutex);
        return html(state->result == Result::Sent ? QStringLiteral("<p>評価を送信しました</p>\n")
                                                  : QStringLiteral("<p>エラー</p>\n"));
    };
    m_site.setHandler("POST", submitPath, result);
    // The edit endpoint records the request and answers a fixed page; it neither checks failures
    // nor reads state.
    m_site.setHandler("POST", editPath, [record](const FakeSite::Request& request) {
        record(request);
        return html(QStringLiteral("<p>修正</p>\n"));
    });
}

// Affects confirmation pages served after this call.
void FeedbackSite::setConfirmation(Confirmation variant)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->confirmation = variant;
}

// The value is handed to the fake site as the response delay of the normal form page.
void FeedbackSite::setFormDelay(int delayMs)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->formDelayMs = delayMs;
}

// Passing an empty address turns the redirect off again.
void FeedbackSite::redirectFormTo(const QString& address)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->formRedirect = address;
}

// The action is stored even for None, where it goes unused.
void FeedbackSite::setForeignForm(ForeignForm variant, const QString& action)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->foreignForm = variant;
    m_state->foreignAction = action;
}

// Any negative status clears the entry, not just -1; inserting replaces an earlier status for the
// same path.
void FeedbackSite::failPage(const QByteArray& path, int status)
{
    QMutexLocker lock(&m_state->mutex);
    if (status < 0)
        m_state->failures.remove(path);
    else
        m_state->failures.insert(path, status);
}

void FeedbackSite::setResult(Result variant)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->result = variant;
}

QString FeedbackSite::listingUrl(int number, const QString& aid) const
{
    return QStringLiteral("http://page%1.localhost:%2/jp/auction/%3")
        .arg(number)
        .arg(m_site.port())
        .arg(aid);
}

// Returns a copy taken under the lock, so a test can iterate while handlers keep appending.
QList<FeedbackSite::Hit> FeedbackSite::hits() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->hits;
}

// Matches the path exactly, ignoring the query, on one locked snapshot from hits().
QList<FeedbackSite::Hit> FeedbackSite::hits(const QByteArray& path) const
{
    QList<Hit> found;
    for (const Hit& hit : hits())
        if (hit.path == path)
            found << hit;
    return found;
}
