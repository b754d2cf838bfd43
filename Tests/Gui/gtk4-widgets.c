/* The toolkit calls of the print dialog program, in GTK 4 (gtk-widgets.h).
 * GTK 4 lays a text option out as an entry beside a drop-down; the
 * drop-down's rows are GtkStringPair objects, whose "string" is the row's
 * text.
 */
#include "gtk-widgets.h"

#include <string.h>

/* GTK 4's gtk_init takes no arguments, so argc and argv are left as they are. */
void toolkit_init(int* argc, char*** argv) {
    (void)argc;
    (void)argv;
    gtk_init();
}

static const char* text_of(GtkWidget* widget) {
    if (GTK_IS_LABEL(widget)) return gtk_label_get_text(GTK_LABEL(widget));
    if (GTK_IS_BUTTON(widget)) return gtk_button_get_label(GTK_BUTTON(widget));
    /* In GTK 4 a check box is not a GtkButton, so it needs its own case. */
    if (GTK_IS_CHECK_BUTTON(widget)) return gtk_check_button_get_label(GTK_CHECK_BUTTON(widget));
    return NULL;
}

/* Depth-first through each widget's list of children, the root first, so the first match in that
   order wins. A matching widget is not searched further. */
GtkWidget* find(GtkWidget* root, GType type, const char* text) {
    const char* own = text_of(root);
    if (G_TYPE_CHECK_INSTANCE_TYPE(root, type) && (!text || (own && strcmp(own, text) == 0)))
        return root;
    for (GtkWidget* child = gtk_widget_get_first_child(root); child;
         child = gtk_widget_get_next_sibling(child)) {
        GtkWidget* found = find(child, type, text);
        if (found) return found;
    }
    return NULL;
}

GtkWidget* window_holding(GType type, const char* text) {
    /* The list model belongs to GTK and is not freed. Each item comes with a new reference,
       released on every pass, so the window returned stays valid only while it exists. */
    GListModel* windows = gtk_window_get_toplevels();
    GtkWidget* found = NULL;
    for (guint i = 0; i < g_list_model_get_n_items(windows) && !found; i++) {
        GtkWidget* window = g_list_model_get_item(windows, i);
        if (gtk_widget_get_visible(window) && find(window, type, text)) found = window;
        g_object_unref(window);
    }
    return found;
}

char* shown_windows(void) {
    /* Hidden windows give no line, and a shown window without a title gives "(no title)". The
       caller frees the result. */
    GListModel* windows = gtk_window_get_toplevels();
    GString* titles = g_string_new(NULL);
    for (guint i = 0; i < g_list_model_get_n_items(windows); i++) {
        GtkWidget* window = g_list_model_get_item(windows, i);
        const char* title = gtk_window_get_title(GTK_WINDOW(window));
        if (gtk_widget_get_visible(window))
            g_string_append_printf(titles, "%s\n", title ? title : "(no title)");
        g_object_unref(window);
    }
    return g_string_free(titles, FALSE);
}

/* The dialog's printers are the rows of a column view, each a GtkPrinter. */
static GListModel* printer_rows(GtkWidget* dialog) {
    /* The first column view under the dialog. Its model is a selection model, and the rows are
       read through it. */
    GtkWidget* list = find(dialog, GTK_TYPE_COLUMN_VIEW, NULL);
    return list ? G_LIST_MODEL(gtk_column_view_get_model(GTK_COLUMN_VIEW(list))) : NULL;
}

/* Borrowed: the list holds it. */
static GtkPrinter* row_printer(GListModel* rows, guint i) {
    /* g_list_model_get_item returns a new reference, or NULL past the end. It is dropped at once,
       and the list's own reference keeps the printer alive. */
    GObject* row = g_list_model_get_item(rows, i);
    if (row) g_object_unref(row);
    return GTK_IS_PRINTER(row) ? GTK_PRINTER(row) : NULL;
}

GtkPrinter* chosen_printer(GtkWidget* dialog) {
    GListModel* rows = printer_rows(dialog);
    if (!rows) return NULL;
    /* The selection is a new bitset that must be released. When several rows are chosen the lowest
       index wins: rows 2 and 5 give row 2's printer. */
    GtkBitset* chosen = gtk_selection_model_get_selection(GTK_SELECTION_MODEL(rows));
    GtkPrinter* printer =
        gtk_bitset_is_empty(chosen) ? NULL : row_printer(rows, gtk_bitset_get_minimum(chosen));
    gtk_bitset_unref(chosen);
    return printer;
}

gboolean pick_printer(GtkWidget* dialog, const char* name) {
    GListModel* rows = printer_rows(dialog);
    for (guint i = 0; rows && i < g_list_model_get_n_items(rows); i++) {
        GtkPrinter* printer = row_printer(rows, i);
        if (printer && strcmp(gtk_printer_get_name(printer), name) == 0)
            return gtk_selection_model_select_item(GTK_SELECTION_MODEL(rows), i, TRUE);
    }
    return FALSE;
}

GtkWidget* option_choice(GtkWidget* option) {
    /* The first drop-down under the option. */
    return find(option, GTK_TYPE_DROP_DOWN, NULL);
}

static char* row_text(GListModel* rows, guint i) {
    GObject* row = g_list_model_get_item(rows, i);
    char* text = NULL;
    /* g_object_get hands out a copy of "string", which the caller frees. */
    g_object_get(row, "string", &text, NULL);
    g_object_unref(row);
    return text;
}

char* choice_rows(GtkWidget* choice) {
    GListModel* rows = gtk_drop_down_get_model(GTK_DROP_DOWN(choice));
    GString* texts = g_string_new(NULL);
    /* A row whose text is NULL gives "(none)", and the caller frees the result. */
    for (guint i = 0; i < g_list_model_get_n_items(rows); i++) {
        char* text = row_text(rows, i);
        g_string_append_printf(texts, "%s\n", text ? text : "(none)");
        g_free(text);
    }
    return g_string_free(texts, FALSE);
}

gboolean choose(GtkWidget* choice, const char* text) {
    GListModel* rows = gtk_drop_down_get_model(GTK_DROP_DOWN(choice));
    /* Texts are compared exactly, and the drop-down is set by position, so of two equal rows the
       first is chosen. */
    for (guint i = 0; i < g_list_model_get_n_items(rows); i++) {
        char* row = row_text(rows, i);
        gboolean match = row && strcmp(row, text) == 0;
        g_free(row);
        if (match) {
            gtk_drop_down_set_selected(GTK_DROP_DOWN(choice), i);
            return TRUE;
        }
    }
    return FALSE;
}

/* GtkDropDown's list holds a search field, which is no GtkEntry. */
GtkEntry* option_entry(GtkWidget* option) {
    /* Any GtkEntry under the option counts; an option holding none gives NULL. */
    GtkWidget* entry = find(option, GTK_TYPE_ENTRY, NULL);
    return entry ? GTK_ENTRY(entry) : NULL;
}

GtkEntry* hidden_entry(GtkWidget* root) {
    /* Depth-first, the root first: the first entry that masks what is typed wins. */
    if (GTK_IS_ENTRY(root) && !gtk_entry_get_visibility(GTK_ENTRY(root))) return GTK_ENTRY(root);
    for (GtkWidget* child = gtk_widget_get_first_child(root); child;
         child = gtk_widget_get_next_sibling(child)) {
        GtkEntry* found = hidden_entry(child);
        if (found) return found;
    }
    return NULL;
}

const char* entry_text(GtkEntry* entry) {
    /* GTK 4 has no gtk_entry_get_text; an entry's text is read through its GtkEditable interface. */
    return gtk_editable_get_text(GTK_EDITABLE(entry));
}

void click_check(GtkWidget* check) {
    GtkCheckButton* button = GTK_CHECK_BUTTON(check);
    /* This flips the active state directly instead of sending a click, and that change emits the
       check box's toggled signal. */
    gtk_check_button_set_active(button, !gtk_check_button_get_active(button));
}

void close_window(GtkWidget* window) {
    /* WINDOW must not be used after this call. */
    gtk_window_destroy(GTK_WINDOW(window));
}

/* The window drawn anew by its own renderer, cut to the widget's area. */
gboolean save_png(GtkWidget* widget, const char* path, GError** error) {
    GtkWidget* window = GTK_WIDGET(gtk_widget_get_root(widget));
    graphene_rect_t area;
    /* The bounds are in the window's coordinates: a widget at 20,40 sized 300×100 gives the area
       20,40,300,100. They cannot be computed while the widget is not shown. */
    if (!gtk_widget_compute_bounds(widget, window, &area)) {
        g_set_error(error, G_FILE_ERROR, G_FILE_ERROR_FAILED, "the widget is not shown");
        return FALSE;
    }
    /* The paintable draws what the window currently shows, at the window's full width and height. */
    GdkPaintable* paintable = gtk_widget_paintable_new(window);
    GtkSnapshot* snapshot = gtk_snapshot_new();
    gdk_paintable_snapshot(paintable, snapshot, gtk_widget_get_width(window),
                           gtk_widget_get_height(window));
    /* The snapshot can end with no render node when nothing was drawn. */
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    g_object_unref(paintable);
    if (!node) {
        g_set_error(error, G_FILE_ERROR, G_FILE_ERROR_FAILED, "the window draws nothing");
        return FALSE;
    }
    GskRenderer* renderer = gtk_native_get_renderer(GTK_NATIVE(window));
    /* The window's renderer draws the whole node but keeps only AREA, cutting the texture to the
       widget. The window must be realized to have a renderer. */
    GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &area);
    gsk_render_node_unref(node);
    /* gdk_texture_save_to_png reports only TRUE or FALSE, so the error is filled in here. */
    gboolean saved = gdk_texture_save_to_png(texture, path);
    g_object_unref(texture);
    if (!saved) g_set_error(error, G_FILE_ERROR, G_FILE_ERROR_FAILED, "cannot write %s", path);
    return saved;
}
