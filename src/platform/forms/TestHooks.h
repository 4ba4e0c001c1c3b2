// Hooks through which tests answer message boxes and drive modal dialogs.
// Screens know nothing of them: MsgBox and ShowModal consult these hooks first.
#pragma once
#include "MsgBox.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Form;

namespace testhooks {

// True while a test script is installed; then nothing blocks.
bool Active();

// Installs or removes the scripts. `failure` reports an unexpected message box
// or modal dialog to the running test (it must not block).
void Install(std::function<void(const QString&)> failure);
void Uninstall();

// Message boxes: answers queued by the test are taken in order. With no queued
// answer a box with OK only is answered vbOK; any other box is a failure and
// gets its default answer.
void QueueAnswer(int answer);
QList<ShownMessage> Messages();   // every message shown since Install/Clear
QList<ShownMessage> TakeMessages();
void ClearMessages();

// Called by MsgBox; returns true and sets `answer` when a script handled it.
bool HandleMessage(const ShownMessage& shown, int& answer);
// Runs `act` once, while the next message box is on screen (what another
// workstation does meanwhile).
void WhileNextMessage(std::function<void(const ShownMessage&)> act);

// Modal dialogs: a handler registered for a form name runs when that form is
// shown modally, in place of the modal loop. It fills controls and presses
// buttons; the dialog is unloaded after it if it is still shown.
using ModalHandler = std::function<void(Form&)>;
void OnModal(const QString& formName, ModalHandler handler, bool once = true);
bool HandleModal(Form& form);  // false: no handler (a failure has been reported)

// Files and folders chosen in file dialogs, by the dialog's purpose.
void QueueFileAnswer(const QString& path);
bool TakeFileAnswer(QString& path);

// Input boxes: the texts queued by the test are taken in order (a cancelled
// answer gives false). Each box is recorded among the messages, its answer
// vbOK or vbCancel; a box without a queued answer fails and is cancelled.
void QueueInputAnswer(const QString& text, bool cancelled = false);
bool TakeInputAnswer(const ShownMessage& shown, QString& text);

// Popup menus held until a choice: the test queues the index of the item to
// choose (-1 cancels); a menu without a queued choice is cancelled. Every
// menu shown is recorded by its title.
void QueueMenuChoice(int index);
int TakeMenuChoice(const QString& title);
QStringList ShownMenus();
void ClearMenus();

// Any other unexpected interaction: reported to the test.
void Fail(const QString& what);

}  // namespace testhooks
