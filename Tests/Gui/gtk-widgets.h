/* What the print dialog program (gtk-print-dialog.c) asks of the toolkit
 * where GTK 3 and GTK 4 spell it differently: gtk3-widgets.c and
 * gtk4-widgets.c each provide all of it, and the program is built once
 * against each.
 *
 * An option of a printer's PPD is a widget holding a drop-down (GTK 3: a
 * GtkComboBox, GTK 4: a GtkDropDown) and, for an option that takes typed
 * text, an entry beside or inside it.
 */
#ifndef GTK_WIDGETS_H
#define GTK_WIDGETS_H

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

void toolkit_init(int* argc, char*** argv);

/* The first widget of TYPE under ROOT (ROOT included) whose text (a label's,
 * a button's, a check box's) is TEXT, or of any text when TEXT is NULL. */
GtkWidget* find(GtkWidget* root, GType type, const char* text);

/* The shown top-level window that holds a widget of TYPE with TEXT (as
 * find), or NULL. */
GtkWidget* window_holding(GType type, const char* text);

/* The titles of the shown top-level windows, one per line. */
char* shown_windows(void);

/* The printer of the row chosen in a print dialog's list of printers
 * (borrowed), or NULL. */
GtkPrinter* chosen_printer(GtkWidget* dialog);

/* Picks printer NAME in a print dialog's list of printers, as a click on
 * its row does; FALSE while the list does not hold it. */
gboolean pick_printer(GtkWidget* dialog, const char* name);

/* The drop-down of an option's widget, or NULL. */
GtkWidget* option_choice(GtkWidget* option);

/* The texts of a drop-down's rows, one per line. */
char* choice_rows(GtkWidget* choice);

/* Picks the row of a drop-down whose text is TEXT; FALSE when none is. */
gboolean choose(GtkWidget* choice, const char* text);

/* The entry an option's value is typed into, or NULL when it takes none. */
GtkEntry* option_entry(GtkWidget* option);

const char* entry_text(GtkEntry* entry);

/* The first entry under ROOT that hides what is typed, or NULL. */
GtkEntry* hidden_entry(GtkWidget* root);

/* Ticks or clears a check box, as a click does. */
void click_check(GtkWidget* check);

void close_window(GtkWidget* window);

/* Saves WIDGET as its window shows it to a PNG file at PATH. */
gboolean save_png(GtkWidget* widget, const char* path, GError** error);

#endif
