/* The toolkit calls of the print dialog program, in GTK 3 (gtk-widgets.h).
 */
#include "gtk-widgets.h"

#include <string.h>

/* GTK 3 takes the program's arguments and removes the options it handles itself, so the caller's
   argc and argv can change here. */
void toolkit_init(int* argc, char*** argv) {
    gtk_init(argc, argv);
}

/* The state of one walk by find: the type and text sought, and the first match, which ends the
   walk once set. */
typedef struct {
    GType type;
    const char* text;
    GtkWidget* found;
} Search;

/* GTK 3's check box is a kind of GtkButton, so the button case covers it too; any other widget has
   no text and matches only when no text is sought. */
static const char* text_of(GtkWidget* widget) {
    if (GTK_IS_LABEL(widget)) return gtk_label_get_text(GTK_LABEL(widget));
    if (GTK_IS_BUTTON(widget)) return gtk_button_get_label(GTK_BUTTON(widget));
    return NULL;
}

/* Depth-first, the widget before its children, so the first match in that order wins.
   gtk_container_forall also visits internal children, such as a combo box's entry, which
   gtk_container_foreach would skip. */
static void search_in(GtkWidget* widget, gpointer data) {
    Search* search = data;
    if (search->found) return;
    const char* text = text_of(widget);
    if (G_TYPE_CHECK_INSTANCE_TYPE(widget, search->type) &&
        (!search->text || (text && strcmp(text, search->text) == 0))) {
        search->found = widget;
        return;
    }
    /* A matching widget is never searched further; only widgets that do not match are walked into. */
    if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), search_in, data);
}

GtkWidget* find(GtkWidget* root, GType type, const char* text) {
    Search search = {type, text, NULL};
    search_in(root, &search);
    return search.found;
}

/* The list belongs to the caller but its windows are not referenced, so only the list is freed. A
   hidden window is skipped even when it holds a match, and the walk stops at the first shown one
   that does. */
GtkWidget* window_holding(GType type, const char* text) {
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = NULL;
    for (GList* item = windows; item && !found; item = item->next)
        if (gtk_widget_get_visible(item->data) && find(item->data, type, text)) found = item->data;
    g_list_free(windows);
    return found;
}

/* The caller frees the string. Hidden windows give no line, and a shown window without a title
   gives "(no title)". */
char* shown_windows(void) {
    GList* windows = gtk_window_list_toplevels();
    GString* titles = g_string_new(NULL);
    for (GList* item = windows; item; item = item->next) {
        const char* title = gtk_window_get_title(item->data);
        if (gtk_widget_get_visible(item->data))
            g_string_append_printf(titles, "%s\n", title ? title : "(no title)");
    }
    g_list_free(windows);
    return g_string_free(titles, FALSE);
}

/* The dialog's printers are the rows of a tree view whose model holds each
 * row's GtkPrinter in a column of objects. */
static int printer_column(GtkTreeModel* model) {
    /* The first column of an object type or a subtype wins: columns string, string, object give 2.
       A model with no such column gives -1. */
    for (int column = 0; column < gtk_tree_model_get_n_columns(model); column++)
        if (g_type_is_a(gtk_tree_model_get_column_type(model, column), G_TYPE_OBJECT))
            return column;
    return -1;
}

/* The first tree view whose model has an object column counts as the printer list. A tree view
   without one, or without a model, is walked into like any container. */
static void search_printer_list(GtkWidget* widget, gpointer data) {
    GtkWidget** found = data;
    if (*found) return;
    GtkTreeModel* model =
        GTK_IS_TREE_VIEW(widget) ? gtk_tree_view_get_model(GTK_TREE_VIEW(widget)) : NULL;
    if (model && printer_column(model) >= 0)
        *found = widget;
    else if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), search_printer_list, data);
}

static GtkTreeView* printer_list(GtkWidget* dialog) {
    GtkWidget* list = NULL;
    search_printer_list(dialog, &list);
    return list ? GTK_TREE_VIEW(list) : NULL;
}

/* Borrowed: the list holds it. */
static GtkPrinter* row_printer(GtkTreeModel* model, GtkTreeIter* iter) {
    /* gtk_tree_model_get hands out a new reference to an object, so it is dropped at once. The
       model's own reference keeps the printer alive while its row lasts. */
    GObject* value = NULL;
    gtk_tree_model_get(model, iter, printer_column(model), &value, -1);
    if (value) g_object_unref(value);
    /* An empty cell, or an object that is not a printer, gives NULL. */
    return GTK_IS_PRINTER(value) ? GTK_PRINTER(value) : NULL;
}

GtkPrinter* chosen_printer(GtkWidget* dialog) {
    GtkTreeView* list = printer_list(dialog);
    GtkTreeModel* model;
    GtkTreeIter iter;
    /* gtk_tree_selection_get_selected needs a selection mode other than multiple; with no row
       chosen, or no list, the result is NULL. */
    if (!list || !gtk_tree_selection_get_selected(gtk_tree_view_get_selection(list), &model, &iter))
        return NULL;
    return row_printer(model, &iter);
}

gboolean pick_printer(GtkWidget* dialog, const char* name) {
    GtkTreeView* list = printer_list(dialog);
    GtkTreeModel* model = list ? gtk_tree_view_get_model(list) : NULL;
    GtkTreeIter iter;
    /* Only top-level rows are visited, in order. The first printer whose name equals NAME exactly
       is selected, and this also gives FALSE when the dialog has no list. */
    for (gboolean ok = model && gtk_tree_model_get_iter_first(model, &iter); ok;
         ok = gtk_tree_model_iter_next(model, &iter)) {
        GtkPrinter* printer = row_printer(model, &iter);
        if (printer && strcmp(gtk_printer_get_name(printer), name) == 0) {
            gtk_tree_selection_select_iter(gtk_tree_view_get_selection(list), &iter);
            return TRUE;
        }
    }
    return FALSE;
}

GtkWidget* option_choice(GtkWidget* option) {
    /* The first combo box anywhere under the option, internal children included. */
    return find(option, GTK_TYPE_COMBO_BOX, NULL);
}

char* choice_rows(GtkWidget* choice) {
    /* The row's text is read as a string from column 0. A row whose text is NULL gives "(none)",
       and the caller frees the result. */
    GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(choice));
    GString* rows = g_string_new(NULL);
    GtkTreeIter iter;
    for (gboolean ok = gtk_tree_model_get_iter_first(model, &iter); ok;
         ok = gtk_tree_model_iter_next(model, &iter)) {
        char* text = NULL;
        gtk_tree_model_get(model, &iter, 0, &text, -1);
        g_string_append_printf(rows, "%s\n", text ? text : "(none)");
        g_free(text);
    }
    return g_string_free(rows, FALSE);
}

gboolean choose(GtkWidget* choice, const char* text) {
    /* Texts are compared exactly in column 0, so of two equal rows the first is made active. */
    GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(choice));
    GtkTreeIter iter;
    for (gboolean ok = gtk_tree_model_get_iter_first(model, &iter); ok;
         ok = gtk_tree_model_iter_next(model, &iter)) {
        char* row = NULL;
        gtk_tree_model_get(model, &iter, 0, &row, -1);
        gboolean match = row && strcmp(row, text) == 0;
        g_free(row);
        if (match) {
            gtk_combo_box_set_active_iter(GTK_COMBO_BOX(choice), &iter);
            return TRUE;
        }
    }
    return FALSE;
}

/* GTK 3 types into the drop-down itself: a combo box with an entry. */
GtkEntry* option_entry(GtkWidget* option) {
    /* A combo box that takes no typing has no entry, so it gives NULL. One that does holds its
       entry as its single child. */
    GtkWidget* combo = option_choice(option);
    if (!combo || !gtk_combo_box_get_has_entry(GTK_COMBO_BOX(combo))) return NULL;
    GtkWidget* entry = gtk_bin_get_child(GTK_BIN(combo));
    return GTK_IS_ENTRY(entry) ? GTK_ENTRY(entry) : NULL;
}

const char* entry_text(GtkEntry* entry) {
    /* The returned string belongs to the entry and stays valid only until its text changes. */
    return gtk_entry_get_text(entry);
}

static void search_hidden(GtkWidget* widget, gpointer data) {
    GtkEntry** found = data;
    if (*found) return;
    /* An entry whose visibility is off shows masking characters in place of what is typed. */
    if (GTK_IS_ENTRY(widget) && !gtk_entry_get_visibility(GTK_ENTRY(widget)))
        *found = GTK_ENTRY(widget);
    else if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), search_hidden, data);
}

GtkEntry* hidden_entry(GtkWidget* root) {
    GtkEntry* found = NULL;
    search_hidden(root, &found);
    return found;
}

void click_check(GtkWidget* check) {
    /* Emitting "clicked" on a check box flips its state and sends its toggled signal. */
    gtk_button_clicked(GTK_BUTTON(check));
}

void close_window(GtkWidget* window) {
    /* WINDOW must not be used after this call. */
    gtk_widget_destroy(window);
}

gboolean save_png(GtkWidget* widget, const char* path, GError** error) {
    GdkWindow* window = gtk_widget_get_window(widget);
    /* A window is grabbed whole from its corner: an 800×600 window gives the area 0,0,800,600. */
    GdkRectangle area = {0, 0, gdk_window_get_width(window), gdk_window_get_height(window)};
    /* A widget without a window of its own draws on its parent's, and its allocation is in that
       window's coordinates, so this cuts out just the widget. The widget must be realized so that
       it has a window. */
    if (!GTK_IS_WINDOW(widget)) gtk_widget_get_allocation(widget, &area);
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(window, area.x, area.y, area.width, area.height);
    /* Reading the pixels can fail, for instance for a window that is not on screen, and then no
       pixbuf is returned. */
    if (!pixbuf) {
        g_set_error(error, G_FILE_ERROR, G_FILE_ERROR_FAILED, "no pixels");
        return FALSE;
    }
    /* On failure gdk_pixbuf_save fills ERROR itself. The pixbuf is released either way. */
    gboolean saved = gdk_pixbuf_save(pixbuf, path, "png", error, NULL);
    g_object_unref(pixbuf);
    return saved;
}
