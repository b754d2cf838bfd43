// Qt's print dialog as a user works it, for queues of a private cupsd
// (CUPS_SERVER): for each case it opens QPrintDialog on the queue, presses
// Properties (where the case has something to choose or type), picks items
// of the Job Log combo boxes on the Advanced tab with the keyboard, types
// into Billing information on the Job Options tab, OK, Print, and prints a
// page through QPrinter. What the printer receives is checked by the script
// that runs this program.
//
//   qt-print-dialog [--screenshots DIR]
//     --queue QUEUE --case NAME TITLE BILLING CHOICES ... [--queue QUEUE ...]
//
// Each case prints on the queue named before it. TITLE names the document
// (the job's title); BILLING is typed into Billing information ("-" types
// nothing); CHOICES is "Label=Item;Label=Item" with the texts Qt shows
// ("Job Type=Sample Print;User ID=User ID"), or "-"; "no-job-log" is a
// queue whose PPD has no Job Log group (a driverless one): the Advanced tab
// must show none, and Properties no field that hides what is typed, as one
// for a PIN would. A case with nothing to choose or type prints without
// opening Properties.
// Every fault is a "FAIL:" line; the exit status is 1 after any. The
// screenshots are qt-NAME-*.png, or qt6-NAME-*.png when built with Qt 6 (one
// source for Qt 5 and Qt 6).
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

struct Case {
    QString queue, name, title, billing;
    QList<QPair<QString, QString>> choices;  // option label, item
    bool jobLog;                             // the queue offers the Job Log group
};

QString screenshots;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
const char* const shotPrefix = "qt6-";
#else
const char* const shotPrefix = "qt-";
#endif
int failures;

void fail(const Case& c, const QString& message) {
    printf("FAIL: %s: %s\n", qPrintable(c.name), qPrintable(message));
    fflush(stdout);
    failures++;
}

// A widget's text as the user reads it: without the mnemonic's '&' and a
// label's closing colon.
QString plain(QString text) {
    text.remove('&');
    if (text.endsWith(':')) text.chop(1);
    return text.trimmed();
}

// Runs the event loop until DONE holds or SECONDS pass.
bool waitFor(const std::function<bool()>& done, double seconds) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > seconds * 1000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QTest::qWait(20);
    }
    return true;
}

// Lets the dialog draw what changed.
void settle() {
    QTest::qWait(300);
}

template <class T>
T* findVisible(QWidget* root, const std::function<bool(T*)>& match) {
    for (T* widget : root->findChildren<T*>()) {
        if (widget->isVisibleTo(root->window()) && match(widget)) return widget;
    }
    return nullptr;
}

QPushButton* buttonWithText(QWidget* root, const QString& text) {
    return findVisible<QPushButton>(root, [&](QPushButton* b) { return plain(b->text()) == text; });
}

// The modal dialog on top that is not DIALOG itself, if any.
QDialog* dialogAbove(QWidget* dialog) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QDialog* other = qobject_cast<QDialog*>(widget);
        if (other && other != dialog && other->isVisible()) return other;
    }
    return nullptr;
}

void screenshot(QWidget* widget, const Case& c, const char* kind) {
    if (screenshots.isEmpty()) return;
    settle();
    QString path = screenshots + "/" + shotPrefix + c.name + "-" + kind + ".png";
    if (!widget->window()->grab().save(path)) fail(c, "cannot write the screenshot " + path);
}

// A message box the dialog put up (a conflict, a warning) is a fault: its
// text is reported and it is closed, so the run goes on.
bool noMessageBox(QWidget* dialog, const Case& c) {
    QMessageBox* box = qobject_cast<QMessageBox*>(dialogAbove(dialog));
    if (box == nullptr) return true;
    fail(c, "the dialog shows a message: " + box->text() + " " + box->informativeText());
    box->reject();
    return false;
}

// Shows tab TEXT of TABS by clicking its tab.
bool clickTab(QTabWidget* tabs, const QString& text) {
    QTabBar* bar = tabs->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        if (plain(bar->tabText(i)) != text) continue;
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
        return waitFor([&] { return tabs->currentIndex() == i; }, 5);
    }
    return false;
}

// The field of type T that a label reading LABEL names, under ROOT: the
// nearest one right of the label on its line, as a user reads a form.
template <class T>
T* fieldLabelled(QWidget* root, const QString& label) {
    QWidget* window = root->window();
    for (QLabel* text : root->findChildren<QLabel*>()) {
        if (!text->isVisibleTo(window) || plain(text->text()) != label) continue;
        QRect at(text->mapTo(window, QPoint(0, 0)), text->size());
        T* nearest = nullptr;
        int distance = 0;
        for (T* field : root->findChildren<T*>()) {
            if (!field->isVisibleTo(window)) continue;
            QRect place(field->mapTo(window, QPoint(0, 0)), field->size());
            int gap = place.left() - at.right();
            bool sameLine = place.top() <= at.center().y() && at.center().y() <= place.bottom();
            if (sameLine && gap >= 0 && (nearest == nullptr || gap < distance)) {
                nearest = field;
                distance = gap;
            }
        }
        if (nearest) return nearest;
    }
    return nullptr;
}

QStringList itemsOf(QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

// Picks ITEM as a user does with the keyboard: Home, then Down until the
// combo box shows it.
bool pick(QComboBox* combo, const QString& item) {
    if (combo->findText(item) < 0) return false;
    combo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < combo->count() && combo->currentText() != item; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    return combo->currentText() == item;
}

// Picks the case's items in the Job Log group.
void pickChoices(QDialog* properties, QGroupBox* group, const Case& c) {
    // Big enough to show the group whole, as a user would make it.
    properties->resize(760, 900);
    if (QScrollArea* area = findVisible<QScrollArea>(properties, [](QScrollArea*) { return true; }))
        area->ensureWidgetVisible(group);
    // Qt 5 and 6 offer no field to type a value into, nor an editable combo box.
    if (findVisible<QLineEdit>(group, [](QLineEdit*) { return true; }))
        fail(c, "the Job Log group has a field to type into");
    for (const auto& choice : c.choices) {
        QComboBox* combo = fieldLabelled<QComboBox>(group, choice.first);
        if (combo == nullptr) {
            fail(c, "no combo box \"" + choice.first + "\" in the Job Log group");
        } else if (!pick(combo, choice.second)) {
            fail(c, "\"" + choice.first + "\" offers no item \"" + choice.second +
                        "\"; its items: " + itemsOf(combo).join(" | "));
        } else {
            printf("%s: %s = %s (items: %s)\n", qPrintable(c.name), qPrintable(choice.first),
                   qPrintable(choice.second), qPrintable(itemsOf(combo).join(" | ")));
        }
        noMessageBox(properties, c);
    }
    if (QScrollArea* area = findVisible<QScrollArea>(properties, [](QScrollArea*) { return true; }))
        area->ensureWidgetVisible(group);
}

// A queue without the Job Log group: none on the Advanced tab, and no field
// on any tab that hides what is typed.
void checkNoJobLog(QDialog* properties, QGroupBox* group, const Case& c) {
    if (group) fail(c, "the Advanced tab shows a Job Log group");
    for (QLineEdit* field : properties->findChildren<QLineEdit*>()) {
        if (field->echoMode() != QLineEdit::Normal)
            fail(c, "Properties has a field that hides what is typed: " + field->objectName());
    }
}

// The Properties dialog, from its Advanced and Job Options tabs to OK.
void workProperties(QDialog* properties, const Case& c) {
    QTabWidget* tabs = findVisible<QTabWidget>(properties, [](QTabWidget*) { return true; });
    // Qt disables the Advanced tab of a queue without a PPD (a raw one).
    bool advanced = tabs && clickTab(tabs, "Advanced");
    if (tabs == nullptr || (!advanced && c.jobLog)) {
        fail(c, "no Advanced tab in the Properties dialog");
        properties->reject();
        return;
    }
    if (!advanced) printf("%s: the Advanced tab cannot be shown\n", qPrintable(c.name));
    QGroupBox* group = findVisible<QGroupBox>(
        properties, [](QGroupBox* g) { return plain(g->title()) == "Job Log"; });
    if (!c.jobLog) {
        checkNoJobLog(properties, group, c);
    } else if (group == nullptr) {
        fail(c, "no Job Log group on the Advanced tab");
        properties->reject();
        return;
    } else {
        pickChoices(properties, group, c);
    }
    screenshot(properties, c, "advanced");

    if (c.billing != "-") {
        if (!clickTab(tabs, "Job Options")) {
            fail(c, "no Job Options tab in the Properties dialog");
        } else if (QLineEdit* billing =
                       fieldLabelled<QLineEdit>(properties, "Billing information")) {
            QTest::mouseClick(billing, Qt::LeftButton);
            QTest::keyClicks(billing, c.billing);
            if (billing->text() != c.billing)
                fail(c, "Billing information reads " + billing->text());
            screenshot(properties, c, "job-options");
        } else {
            fail(c, "no Billing information field on the Job Options tab");
        }
    }

    QDialogButtonBox* box =
        findVisible<QDialogButtonBox>(properties, [](QDialogButtonBox*) { return true; });
    QPushButton* ok = box ? box->button(QDialogButtonBox::Ok) : nullptr;
    if (ok == nullptr) {
        fail(c, "no OK button in the Properties dialog");
        properties->reject();
        return;
    }
    QTest::mouseClick(ok, Qt::LeftButton);
    if (!waitFor([&] { return !properties->isVisible() || !noMessageBox(properties, c); }, 10))
        fail(c, "the Properties dialog stays open after OK");
}

// Properties opens a modal dialog of its own and runs it until it closes: a
// timer in that dialog's event loop works it, while the click waits.
bool openProperties(QDialog* dialog, QPushButton* properties, const Case& c) {
    bool opened = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QDialog* propertiesDialog = dialogAbove(dialog);
        if (propertiesDialog == nullptr) return;
        poll.stop();
        opened = true;
        workProperties(propertiesDialog, c);
    });
    poll.start();
    QTest::mouseClick(properties, Qt::LeftButton);
    poll.stop();
    if (!opened) fail(c, "Properties opens no dialog");
    return opened;
}

// The print dialog, from its queue to Print. Runs inside the dialog's own
// event loop.
void workDialog(QPrintDialog* dialog, const Case& c) {
    QPushButton* properties = nullptr;
    QComboBox* printers = nullptr;
    bool ready = waitFor(
        [&] {
            printers = findVisible<QComboBox>(
                dialog, [&](QComboBox* combo) { return combo->findText(c.queue) >= 0; });
            properties = buttonWithText(dialog, "Properties");
            return dialog->isVisible() && printers && printers->currentText() == c.queue &&
                   properties && properties->isEnabled();
        },
        20);
    if (!ready) {
        fail(c, "the dialog shows no queue " + c.queue + " with its Properties button");
        dialog->reject();
        return;
    }
    screenshot(dialog, c, "dialog");
    // With nothing to choose or type, the user prints as the dialog opens.
    bool toWork = !c.choices.isEmpty() || c.billing != "-" || !c.jobLog;
    if (toWork && !openProperties(dialog, properties, c)) {
        dialog->reject();
        return;
    }

    QDialogButtonBox* box = findVisible<QDialogButtonBox>(
        dialog, [](QDialogButtonBox* b) { return b->button(QDialogButtonBox::Ok) != nullptr; });
    QPushButton* print = box ? box->button(QDialogButtonBox::Ok) : nullptr;
    if (print == nullptr || plain(print->text()) != "Print") {
        fail(c, "no Print button in the print dialog");
        dialog->reject();
        return;
    }
    QTest::mouseClick(print, Qt::LeftButton);
    if (!waitFor([&] { return !dialog->isVisible() || !noMessageBox(dialog, c); }, 10)) {
        fail(c, "the print dialog stays open after Print");
        dialog->reject();
    }
}

void runCase(const Case& c) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(c.queue);
    printer.setDocName(c.title);
    QPrintDialog dialog(&printer);
    QTimer::singleShot(0, [&] { workDialog(&dialog, c); });
    if (dialog.exec() != QDialog::Accepted) {
        fail(c, "the dialog was not accepted");
        return;
    }
    if (printer.printerName() != c.queue) fail(c, "the dialog chose " + printer.printerName());
    QPainter painter;
    if (!painter.begin(&printer)) {
        fail(c, "QPrinter cannot print to " + c.queue);
        return;
    }
    painter.setFont(QFont("DejaVu Sans", 14));
    painter.drawText(QRect(0, 0, printer.width(), printer.height() / 4), Qt::AlignCenter,
                     c.title + " from Qt's print dialog");
    if (!painter.end()) fail(c, "QPrinter did not finish the job");
    printf("%s: printed \"%s\" on %s\n", qPrintable(c.name), qPrintable(c.title),
           qPrintable(c.queue));
    fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    QList<Case> cases;
    QString queue;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--queue" && i + 1 < args.size()) {
            queue = args[++i];
        } else if (args[i] == "--screenshots" && i + 1 < args.size()) {
            screenshots = args[++i];
        } else if (args[i] == "--case" && i + 4 < args.size() && !queue.isEmpty()) {
            Case c{queue, args[i + 1], args[i + 2], args[i + 3], {}, args[i + 4] != "no-job-log"};
            if (args[i + 4] != "-" && c.jobLog) {
                for (const QString& choice : args[i + 4].split(';')) {
                    int equals = choice.indexOf('=');
                    c.choices.append({choice.left(equals), choice.mid(equals + 1)});
                }
            }
            cases.append(c);
            i += 4;
        } else {
            fprintf(stderr,
                    "usage: qt-print-dialog [--screenshots DIR] --queue QUEUE "
                    "--case NAME TITLE BILLING CHOICES ... [--queue QUEUE ...]\n");
            return 2;
        }
    }
    if (cases.isEmpty()) return 2;
    for (const Case& c : cases) runCase(c);
    return failures == 0 ? 0 : 1;
}
