/*
 * A composer window for sending feedback on one transaction. The seller picks a rating, writes a
 * comment, may apply a template, and sends through a hidden TFormEvaluationWrite poster. The
 * poster opens the feedback page, fills the form, checks that the confirmation page shows the
 * chosen rating and presses send. ActionMainTransmissionExecute validates the input and the
 * account, asks for confirmation, then disables input while post runs the steps. The stop action's
 * enabled state is the cancel signal the steps poll, and it is disabled for good once the
 * confirmation check begins. The window may be deleted during any wait, so each step is followed
 * by a QPointer check; on success the flags are updated, a log line is added and the window
 * closes.
 */
#include "compose/UnitEvaluation.h"

#include "platform/ChildTeardown.h"
#include "common/CommonDefine.h"
#include "common/NaviSession.h"
#include "compose/ComposerFontMenus.h"
#include "compose/ComposerTemplateTree.h"
#include "compose/EvaluationSend.h"
#include "compose/FeedbackRating.h"
#include "compose/UnitEvaluationWrite.h"
#include "platform/Dialogs.h"
#include "platform/GuiThreadWait.h"
#include "platform/IniFile.h"
#include "site/htmlYahoo.h"
#include "views/MemoText.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Feedback is posted only while no download and no message post runs.
bool feedbackAllowed(const NaviSession& session)
{
    // isBusy covers downloads; postingMessage is checked separately.
    return !session.isBusy() && !session.postingMessage;
}

} // namespace

TFormEvaluation::TFormEvaluation(NaviSession& session, const FeedbackTarget& target,
                                 ComposerHooks hooks)
    : ComposerWindowBase(session, target, std::move(hooks),
                         CommonDefine::Section::EvaluationWindow),
      url(target.url)
{
    setObjectName("FormEvaluation");
    // Closing only hides the window; sessionEnded deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildMenus();
    buildLayout();
    buildStatusBar(250);
    finishFrame();
    connectSignals();
}

void TFormEvaluation::sessionEnded()
{
    // Ends the poster's waits so no step runs on after the session; deletion is deferred until the
    // current event returns.
    if (writer)
        writer->abandon();
    m_templates.reset();
    deleteLater();
}

TFormEvaluation::~TFormEvaluation()
{
    detachChildren(this);
}

// ---- Layout ----

void TFormEvaluation::buildMenus()
{
    // Ctrl+Shift+G sends and Escape stops.
    buildFrameCommands({"ActionMainTransmission", QStringLiteral("評価送信(&N)"),
                        QStringLiteral("評価送信"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G)},
                       {"ActionMainTransmissionStop", QStringLiteral("評価中止(&S)"),
                        QStringLiteral("評価送信中止"), QKeySequence(Qt::Key_Escape)},
                       &ActionMainTransmission, &ActionMainTransmissionStop);
    MainMenuView->addSeparator();
    MainMenuFontSize = MainMenuView->addMenu(QStringLiteral("フォントサイズ(&F)"));
    MainMenuFontSize->setObjectName("MainMenuFontSize");

    ToolButtonMainFontSize =
        addDropDownButton(ToolBarMain, "ToolButtonMainFontSize", QStringLiteral("フォントサイズ"));
    PopupMenuFontSize = new QMenu(this);
    PopupMenuFontSize->setObjectName("PopupMenuFontSize");
    ToolButtonMainFontSize->setMenu(PopupMenuFontSize);
}

void TFormEvaluation::buildLayout()
{
    QVBoxLayout* layout = buildCentralColumn();
    QVBoxLayout* right = buildTemplateSplitter(layout->parentWidget());
    layout->addWidget(SplitterBottom, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(new QLabel(QStringLiteral("評価："), right->parentWidget()));
    ComboBoxEvaluation = new QComboBox(right->parentWidget());
    ComboBoxEvaluation->setObjectName("ComboBoxEvaluation");
    ComboBoxEvaluation->addItems(FeedbackRating::texts());
    // No rating is chosen when the window opens.
    ComboBoxEvaluation->setCurrentIndex(-1);
    options->addWidget(ComboBoxEvaluation);
    auto* notice = new QLabel(
        QStringLiteral("※氏名、住所、メールアドレスなどの個人情報は入力しないでください。"),
        right->parentWidget());
    notice->setStyleSheet(QStringLiteral("color: red;"));
    options->addWidget(notice);
    options->addStretch(1);
    right->addLayout(options);
    addFlagRow(right);
    addMessageText(right);
}

void TFormEvaluation::connectSignals()
{
    connect(ActionMainTransmission, &QAction::triggered, this,
            &TFormEvaluation::ActionMainTransmissionExecute);
    connect(ActionMainTransmissionStop, &QAction::triggered, this,
            &TFormEvaluation::ActionMainTransmissionStopExecute);
}

// ---- Show ----

void TFormEvaluation::FormShow()
{
    setWindowTitle(QStringLiteral("評価：") + title);
    readFrameSettings(IniFile(CommonDefine::settingIniPath()));
    takeMessageFont(MemoMessage);

    ActionMainTransmissionStop->setEnabled(false);
    // Reset on each show, so a reopened window accepts a send again.
    sending = false;
    openTemplates(TemplateKind::Evaluation);
    buildTemplateMenuAndTree();
    connectTemplateTree(m_session.options.operationEvaluationTemplateTree);
    showTransactionFlags();

    MemoMessage->setFocus();
    ComposerFontMenus::fill(MainMenuFontSize, MemoMessage);
    ComposerFontMenus::fill(PopupMenuFontSize, MemoMessage);
    applyPanelSizes();
    // Sizes are applied now and again on the next pass of the event loop, after the layout has
    // settled.
    QTimer::singleShot(0, this, &TFormEvaluation::applyPanelSizes);
}

// ---- Templates ----

void TFormEvaluation::buildTemplateMenuAndTree()
{
    const QStringList names = m_templates->names();
    addTemplateItems(MainMenuTemplate, names, [this](const QString& name) { applyTemplate(name); });
    fillTemplateTree(names);
}

void TFormEvaluation::applyTemplate(const QString& name)
{
    if (!m_templates)
        return;
    const std::optional<TemplateRecord> record = m_templates->find(name);
    if (!record)
        return;
    // A stored choice outside 0 to 4 clears the rating; for example 7 gives -1.
    ComboBoxEvaluation->setCurrentIndex(record->choice >= 0 && record->choice < 5 ? record->choice
                                                                                  : -1);
    MemoText::set(MemoMessage, record->message);
    // A template sets the first five flag boxes.
    for (int i = 0; i < 5; ++i)
        flagBox(i)->setChecked(record->flags[i]);
}

void TFormEvaluation::TreeViewTemplateActivate(QTreeWidgetItem* node)
{
    // With no node given, the current item is used; only template nodes apply.
    if (!node)
        node = TreeViewTemplate->currentItem();
    if (node && node->data(0, ComposerTemplateTree::nodeKindRole).toInt() ==
                    ComposerTemplateTree::TemplateNode)
        applyTemplate(node->text(0));
}

// ---- Send ----

void TFormEvaluation::ActionMainTransmissionExecute()
{
    // A send can be triggered again during the nested waits of post; this guard drops it.
    if (sending)
        return;
    const int rating = ComboBoxEvaluation->currentIndex();
    const QString comment = MemoText::get(MemoMessage);
    // An empty refusal means allowed; the account is checked only after the input passes.
    QString refusal = EvaluationSend::checkInput(rating, comment, feedbackAllowed(m_session));
    if (refusal.isEmpty()) {
        // Closing this window ends the check; closing another one does not.
        const GuiThreadWait::Owner belongsHere(this);
        htmlYahoo site;
        refusal = EvaluationSend::checkAccount(site, loginId);
    }
    if (!refusal.isEmpty()) {
        statusPanels[0]->setText(refusal);
        return;
    }
    // The rating text is looked up by the combo's index.
    const QString ratingText = FeedbackRating::texts().at(rating);
    if (m_session.options.confirmationEvaluationTransmission &&
        !Dialogs::askOkCancel(this, EvaluationSend::confirmCaption,
                              EvaluationSend::confirmationText(ratingText)))
        return;
    // Any rating other than the first in the list asks a second question.
    if (rating != 0 && !Dialogs::askOkCancel(this, EvaluationSend::confirmCaption,
                                             EvaluationSend::notBestQuestion))
        return;
    // Rechecked because the questions above ran event loops.
    if (!feedbackAllowed(m_session)) {
        // A download or a message post started while a question was open.
        statusPanels[0]->setText(EvaluationSend::busy);
        return;
    }

    sending = true;
    statusPanels[0]->setText(EvaluationSend::started);
    ActionMainTransmissionStop->setEnabled(true);
    setInputEnabled(false);

    QPointer<TFormEvaluation> self(this);
    bool failed = false;
    // post runs event loops for a long time; the window may be gone when it returns.
    const bool sent = post(rating, comment, failed);
    if (!self)
        return;
    if (!sent) {
        // An unsent post clears the poster and restores input; the stopped status is shown only
        // when nothing failed.
        endPost(failed);
        return;
    }
    sending = false;
    ActionMainTransmissionStop->setEnabled(false);
    setInputEnabled(true);
    // The session may have ended during the post; then nothing of it is touched.
    if (!isSessionAlive())
        return;
    updateProgressFlags();
    m_session.addLogMessage(EvaluationSend::sentLogLine(aid, title));
    close();
}

bool TFormEvaluation::post(int rating, const QString& comment, bool& failed)
{
    // writer tracks the poster, so it reads null once the poster is gone.
    auto* poster = new TFormEvaluationWrite(this);
    writer = poster;
    poster->url = url;
    poster->bidId = bidId;
    poster->aid = aid;
    poster->ratingText = FeedbackRating::texts().at(rating);
    // Showing once restores the poster's saved placement in its showEvent; hiding keeps it out of
    // sight.
    poster->show();
    poster->hide();

    QPointer<TFormEvaluation> self(this);
    // The seller stopped: the stop command is no longer enabled.
    const auto stopped = [&] { return !self || !ActionMainTransmissionStop->isEnabled(); };
    // The step failed, or the window went away under it. A failure of the poster's (a page that
    // could not be had, one off the feedback host) is reported; a post given up because the
    // program is ending goes without a word.
    const auto failedStep = [&] {
        // A window or poster that went away counts as a failed step.
        if (!self || !writer)
            return true;
        if (!writer->failed)
            return false;
        // An abandoned post is given up silently; any other failure is reported and marked failed.
        if (!writer->isAbandoned()) {
            reportFailedStep();
            failed = true;
        }
        return true;
    };

    if (stopped())
        return false;
    writer->openFeedbackPage();
    writer->waitForPage();
    if (failedStep() || stopped())
        return false;
    // The form counts ratings from 1: index 0 becomes 1.
    writer->fillFeedbackForm(rating + 1, comment);
    // writer is rechecked because the fill step ran events.
    if (writer)
        writer->waitForPage();
    if (failedStep() || stopped())
        return false;
    // From here on the post can no longer be stopped.
    ActionMainTransmissionStop->setEnabled(false);
    const bool confirmed = writer->checkConfirmationRating();
    if (!self)
        return false;
    if (!confirmed) {
        // A failed confirmation step is reported by failedStep; otherwise only the poster's error
        // text, if any, is shown.
        if (failedStep())
            return false;
        // The page does not show the chosen rating: nothing is sent, and the post ends as a
        // stopped one.
        if (writer && !writer->errorText.isEmpty())
            Dialogs::showError(this, EvaluationSend::failureCaption, writer->errorText);
        return false;
    }
    writer->pressSendButton();
    if (writer)
        writer->waitForPage();
    // Counts as sent only if the poster still exists and reports the feedback sent.
    const bool sent = writer && writer->isFeedbackSent();
    if (!self)
        return false;
    if (!sent) {
        failed = true;
        // A result page that could not be had says why; one that does not report the feedback
        // sent, only that it failed.
        if (writer && writer->failed && !writer->isAbandoned())
            reportFailedStep();
        else
            statusPanels[0]->setText(EvaluationSend::notSent);
        // The report showed a box that ran events, so the window is rechecked.
        if (!self)
            return false;
    }
    // The poster is deleted on both the sent and unsent paths that reach here; a null writer
    // deletes nothing.
    delete writer.data();
    return sent;
}

void TFormEvaluation::reportFailedStep()
{
    // The status first: the box runs an event loop, after which nothing of the window is used.
    statusPanels[0]->setText(EvaluationSend::notSent);
    // The poster's own error text is preferred; failureReason covers a page that could not be had.
    const QString why = writer->errorText.isEmpty() ? writer->failureReason : writer->errorText;
    if (!why.isEmpty())
        Dialogs::showError(this, EvaluationSend::failureCaption, why);
}

void TFormEvaluation::endPost(bool failed)
{
    // Deleting a null writer does nothing, so this is safe after the poster is already gone.
    delete writer.data();
    if (!failed)
        statusPanels[0]->setText(EvaluationSend::stopped);
    sending = false;
    ActionMainTransmissionStop->setEnabled(false);
    setInputEnabled(true);
}

void TFormEvaluation::setInputEnabled(bool enabled)
{
    ComboBoxEvaluation->setEnabled(enabled);
    MemoMessage->setEnabled(enabled);
    ActionMainTransmission->setEnabled(enabled);
    // All six flag boxes are locked during a send.
    for (QCheckBox* box : {CheckBoxFlgFirst, CheckBoxFlgPayment, CheckBoxFlgReceipt,
                           CheckBoxFlgEvaluation, CheckBoxFlgEnd, CheckBoxFlgPluralUpdate})
        box->setEnabled(enabled);
    MainMenuTemplate->setEnabled(enabled);
    TreeViewTemplate->setEnabled(enabled);
}

void TFormEvaluation::ActionMainTransmissionStopExecute()
{
    // Disabling the action is the stop signal post polls; answering yes after the confirmation
    // step has disabled it changes nothing.
    if (!ActionMainTransmissionStop->isEnabled())
        return;
    if (Dialogs::askYesNo(this, EvaluationSend::confirmCaption, EvaluationSend::stopQuestion))
        ActionMainTransmissionStop->setEnabled(false);
}

// ---- Close ----

void TFormEvaluation::closeEvent(QCloseEvent* event)
{
    if (!mayClose(EvaluationSend::closeQuestion)) {
        event->ignore();
        return;
    }
    // Settings are written only after the window was first shown, so an unshown window never
    // overwrites them.
    if (isFirstShowDone())
        writeSection();
    // A post under way goes on in the hidden window, unless the program is ending: then it is
    // given up at once, as the message composer gives up its post when closed.
    if (writer && GuiThreadWait::isStopRequested())
        writer->abandon();
    event->accept();
}

void TFormEvaluation::writeSection()
{
    IniFile ini(CommonDefine::settingIniPath());
    // The batch groups the writes, which are stored by batch.save.
    IniFile::Batch batch(ini);
    writePlacement(ini);
    writeFrameSettings(ini);
    batch.save();
}
