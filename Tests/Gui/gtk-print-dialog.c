/* The GTK print dialog as a user works it, for queues of a private cupsd
 * (CUPS_SERVER): for each case it opens GtkPrintUnixDialog on the queue,
 * finds the "Job Log" section that GTK builds from the queue's PPD, checks
 * its controls against what the model offers, fills them in as a user does,
 * presses Print and sends the job with GtkPrintJob. What the printer
 * receives is checked by the script that runs this program.
 *
 *   gtk-print-dialog --language en|de --document FILE [--screenshots DIR]
 *     --case TITLE QUEUE SERVER DIGITS JOBTYPE USERID PASSWORD USERCODE ...
 *
 * SERVER is yes when the model has a document server, DIGITS "4" or "4-8";
 * JOBTYPE is the English text of the job type to choose ("Normal Print"
 * leaves the section untouched); USERID, PASSWORD and USERCODE are typed
 * ("-" for none; a user code ticks the user code box). TITLE names the job.
 * Every fault is a "FAIL:" line; the exit status is 1 after any.
 */
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <stdio.h>
#include <string.h>

/* The PPD's texts as GTK shows them: option labels end in a colon. */
typedef struct {
    const char *group, *job_type, *user_id, *password, *use_user_code, *user_code, *file_name;
    const char *digits_4, *digits_4_8; /* the password label's note */
    const char* job_types[7];          /* in the PPD's order; the last on MF models only */
} Texts;

static const Texts ENGLISH = {
    "Job Log",
    "Job Type:",
    "User ID:",
    "Password",
    "Use User Code",
    "User Code:",
    "File Name:",
    "4 digits",
    "4-8 digits",
    {"Normal Print", "Sample Print", "Locked Print", "Paused Print", "Saved Print",
     "Save Document Print", "Document Server"},
};

static const Texts GERMAN = {
    "Auftragsprotokoll",
    "Auftragsart:",
    "Benutzer-ID:",
    "Kennwort",
    "Benutzercode verwenden",
    "Benutzercode:",
    "Dateiname:",
    "4 Ziffern",
    "4-8 Ziffern",
    {"Normaldruck", "Probedruck", "Gesperrter Druck", "Angehaltener Druck", "Gespeicherter Druck",
     "Speichern und drucken", "Dokumentenserver"},
};

typedef struct {
    const char *title, *queue, *job_type, *user_id, *password, *user_code;
    gboolean server;
    gboolean long_passwords;
} Case;

static const Texts* texts = &ENGLISH;
static const char* document;
static const char* screenshots;
static int failures;

static void fail(const Case* c, const char* format, ...) G_GNUC_PRINTF(2, 3);

static void fail(const Case* c, const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* message = g_strdup_vprintf(format, args);
    va_end(args);
    printf("FAIL: %s (%s): %s\n", c->title, c->queue, message);
    fflush(stdout);
    g_free(message);
    failures++;
}

/* Runs the main loop until done(data) holds or SECONDS pass. */
static gboolean wait_for(gboolean (*done)(gpointer), gpointer data, double seconds) {
    gint64 deadline = g_get_monotonic_time() + (gint64)(seconds * G_USEC_PER_SEC);
    while (!done(data)) {
        if (g_get_monotonic_time() > deadline) return FALSE;
        if (!gtk_events_pending()) g_usleep(10000);
        while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    }
    return TRUE;
}

static gboolean never(gpointer data) {
    (void)data;
    return FALSE;
}

/* Lets the dialog draw what changed. */
static void settle(void) {
    wait_for(never, NULL, 0.3);
}

typedef struct {
    GType type;
    const char* text;
    GtkWidget* found;
} Search;

static const char* text_of(GtkWidget* widget) {
    if (GTK_IS_LABEL(widget)) return gtk_label_get_text(GTK_LABEL(widget));
    if (GTK_IS_BUTTON(widget)) return gtk_button_get_label(GTK_BUTTON(widget));
    return NULL;
}

static void search_in(GtkWidget* widget, gpointer data) {
    Search* search = data;
    if (search->found) return;
    const char* text = text_of(widget);
    if (G_TYPE_CHECK_INSTANCE_TYPE(widget, search->type) &&
        (!search->text || (text && strcmp(text, search->text) == 0))) {
        search->found = widget;
        return;
    }
    if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), search_in, data);
}

/* The first widget of TYPE under ROOT (ROOT included) whose label text is
 * TEXT, or of any text when TEXT is NULL. */
static GtkWidget* find(GtkWidget* root, GType type, const char* text) {
    Search search = {type, text, NULL};
    search_in(root, &search);
    return search.found;
}

/* The section GTK made of the Job Log group: the box around its title. */
static GtkWidget* job_log_section(GtkWidget* dialog) {
    GtkWidget* title = find(dialog, GTK_TYPE_LABEL, texts->group);
    return title ? gtk_widget_get_parent(title) : NULL;
}

typedef struct {
    GtkPrintUnixDialog* dialog;
    const char* queue;
} Loading;

static gboolean printer_loaded(gpointer data) {
    Loading* loading = data;
    GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(loading->dialog);
    return printer && strcmp(gtk_printer_get_name(printer), loading->queue) == 0 &&
           gtk_printer_has_details(printer) && job_log_section(GTK_WIDGET(loading->dialog));
}

/* The control an option's label stands for: the drop-down in the option's
 * widget. */
static GtkWidget* control(const Case* c, GtkWidget* section, const char* label_text) {
    GtkWidget* label = find(section, GTK_TYPE_LABEL, label_text);
    if (!label) {
        fail(c, "no label \"%s\" in the Job Log section", label_text);
        return NULL;
    }
    GtkWidget* widget = gtk_label_get_mnemonic_widget(GTK_LABEL(label));
    if (!widget) {
        fail(c, "the label \"%s\" names no control", label_text);
        return NULL;
    }
    GtkWidget* combo = find(widget, GTK_TYPE_COMBO_BOX, NULL);
    if (!combo) fail(c, "the control of \"%s\" is no drop-down", label_text);
    return combo;
}

/* The texts of a drop-down's rows, one per line. */
static char* rows_of(GtkComboBox* combo) {
    GtkTreeModel* model = gtk_combo_box_get_model(combo);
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

static gboolean choose(GtkComboBox* combo, const char* text) {
    GtkTreeModel* model = gtk_combo_box_get_model(combo);
    GtkTreeIter iter;
    for (gboolean ok = gtk_tree_model_get_iter_first(model, &iter); ok;
         ok = gtk_tree_model_iter_next(model, &iter)) {
        char* row = NULL;
        gtk_tree_model_get(model, &iter, 0, &row, -1);
        gboolean match = row && strcmp(row, text) == 0;
        g_free(row);
        if (match) {
            gtk_combo_box_set_active_iter(combo, &iter);
            return TRUE;
        }
    }
    return FALSE;
}

/* The entry of a text option's drop-down. */
static GtkEntry* entry_of(const Case* c, GtkWidget* widget, const char* what) {
    GtkWidget* entry =
        GTK_IS_COMBO_BOX(widget) && gtk_combo_box_get_has_entry(GTK_COMBO_BOX(widget))
            ? gtk_bin_get_child(GTK_BIN(widget))
            : NULL;
    if (!GTK_IS_ENTRY(entry)) {
        fail(c, "%s is %s, not a drop-down with an entry", what,
             widget ? "a drop-down without one" : "missing");
        return NULL;
    }
    return GTK_ENTRY(entry);
}

/* Types TEXT into ENTRY as the keyboard does: through the entry's input
 * handlers, which may drop characters. */
static void type_into(const Case* c, GtkEntry* entry, const char* text, const char* what) {
    gtk_widget_grab_focus(GTK_WIDGET(entry));
    gtk_editable_delete_text(GTK_EDITABLE(entry), 0, -1);
    int position = 0;
    gtk_editable_insert_text(GTK_EDITABLE(entry), text, -1, &position);
    if (strcmp(gtk_entry_get_text(entry), text) != 0)
        fail(c, "%s holds \"%s\" after typing \"%s\"", what, gtk_entry_get_text(entry), text);
}

static void save_png(const Case* c, GdkWindow* window, int x, int y, int width, int height,
                     const char* name) {
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(window, x, y, width, height);
    char* path = g_strdup_printf("%s/%s", screenshots, name);
    GError* error = NULL;
    if (!pixbuf || !gdk_pixbuf_save(pixbuf, path, "png", &error, NULL))
        fail(c, "cannot save the screenshot %s: %s", path, error ? error->message : "no pixels");
    g_clear_error(&error);
    g_clear_object(&pixbuf);
    g_free(path);
}

/* The whole dialog, and the Job Log section alone. */
static void take_screenshots(const Case* c, GtkWidget* dialog, GtkWidget* section) {
    if (!screenshots) return;
    settle();
    GdkWindow* window = gtk_widget_get_window(dialog);
    char* name = g_strdup_printf("%s-dialog.png", c->title);
    save_png(c, window, 0, 0, gdk_window_get_width(window), gdk_window_get_height(window), name);
    g_free(name);
    GtkAllocation area;
    gtk_widget_get_allocation(section, &area);
    name = g_strdup_printf("%s-job-log.png", c->title);
    save_png(c, gtk_widget_get_window(section), area.x, area.y, area.width, area.height, name);
    g_free(name);
}

/* Shows the notebook page that holds WIDGET, as a user clicks its tab. */
static void show_page_of(GtkWidget* widget) {
    for (GtkWidget* child = widget; child; child = gtk_widget_get_parent(child)) {
        GtkWidget* parent = gtk_widget_get_parent(child);
        if (GTK_IS_NOTEBOOK(parent)) {
            GtkNotebook* notebook = GTK_NOTEBOOK(parent);
            gtk_notebook_set_current_page(notebook, gtk_notebook_page_num(notebook, child));
            return;
        }
    }
}

/* Checks the section's controls for the model, then fills them in. */
static void work_section(const Case* c, GtkWidget* dialog, GtkWidget* section) {
    show_page_of(section);
    settle();

    GtkWidget* job_type = control(c, section, texts->job_type);
    if (job_type && gtk_combo_box_get_has_entry(GTK_COMBO_BOX(job_type)))
        fail(c, "the job type takes typed text");
    if (job_type) {
        GString* wanted = g_string_new(NULL);
        for (int i = 0; i < (c->server ? 7 : 6); i++)
            g_string_append_printf(wanted, "%s\n", texts->job_types[i]);
        char* rows = rows_of(GTK_COMBO_BOX(job_type));
        if (strcmp(rows, wanted->str) != 0)
            fail(c, "job types offered:\n%s  wanted:\n%s", rows, wanted->str);
        g_free(rows);
        g_string_free(wanted, TRUE);
    }

    char* password_label = g_strdup_printf("%s (%s):", texts->password,
                                           c->long_passwords ? texts->digits_4_8 : texts->digits_4);
    GtkEntry* user_id = entry_of(c, control(c, section, texts->user_id), "the user ID");
    GtkEntry* password = entry_of(c, control(c, section, password_label), "the password");
    GtkEntry* user_code = entry_of(c, control(c, section, texts->user_code), "the user code");
    entry_of(c, control(c, section, texts->file_name), "the file name");
    g_free(password_label);
    if (password && gtk_entry_get_visibility(password))
        fail(c, "the password entry shows what is typed");
    if (user_id && !gtk_entry_get_visibility(user_id))
        fail(c, "the user ID entry hides what is typed");
    GtkWidget* use_user_code = find(section, GTK_TYPE_CHECK_BUTTON, texts->use_user_code);
    if (!use_user_code) fail(c, "no check box \"%s\"", texts->use_user_code);

    if (strcmp(c->job_type, ENGLISH.job_types[0]) == 0) return; /* Normal: left as it is */

    const char* job_type_text = NULL;
    for (int i = 0; i < 7; i++)
        if (strcmp(c->job_type, ENGLISH.job_types[i]) == 0) job_type_text = texts->job_types[i];
    if (job_type && (!job_type_text || !choose(GTK_COMBO_BOX(job_type), job_type_text)))
        fail(c, "cannot choose the job type \"%s\"", c->job_type);
    if (user_id && strcmp(c->user_id, "-") != 0) type_into(c, user_id, c->user_id, "the user ID");
    if (password && strcmp(c->password, "-") != 0) {
        /* The entry takes digits only: letters typed among them are dropped. */
        int position = 0;
        gtk_editable_insert_text(GTK_EDITABLE(password), "1a2b", -1, &position);
        if (strcmp(gtk_entry_get_text(password), "12") != 0)
            fail(c, "the password entry holds \"%s\" after typing \"1a2b\"",
                 gtk_entry_get_text(password));
        type_into(c, password, c->password, "the password");
    }
    if (strcmp(c->user_code, "-") != 0) {
        if (use_user_code) gtk_button_clicked(GTK_BUTTON(use_user_code));
        if (user_code) type_into(c, user_code, c->user_code, "the user code");
    }
    take_screenshots(c, dialog, section);
}

typedef struct {
    gboolean done;
    GError* error;
} Sending;

static void sent(GtkPrintJob* job, gpointer data, const GError* error) {
    (void)job;
    Sending* sending = data;
    sending->done = TRUE;
    if (error) sending->error = g_error_copy(error);
}

static gboolean is_sent(gpointer data) {
    return ((Sending*)data)->done;
}

static void record_response(GtkDialog* dialog, int response, gpointer data) {
    (void)dialog;
    *(int*)data = response;
}

static gboolean has_response(gpointer data) {
    return *(int*)data != GTK_RESPONSE_NONE;
}

/* What the dialog hands the job: each Job Log setting, for the log. */
static void show_settings(const char* key, const char* value, gpointer data) {
    if (g_str_has_prefix(key, "cups-com.zelvo.pm."))
        printf("%s: %s=%s\n", (const char*)data, key + 5, value);
}

static void run_case(const Case* c) {
    gint64 start = g_get_monotonic_time();
    GtkWidget* dialog = gtk_print_unix_dialog_new(c->title, NULL);
    GtkPrintSettings* settings = gtk_print_settings_new();
    gtk_print_settings_set_printer(settings, c->queue);
    gtk_print_unix_dialog_set_settings(GTK_PRINT_UNIX_DIALOG(dialog), settings);
    g_object_unref(settings);
    int response = GTK_RESPONSE_NONE;
    g_signal_connect(dialog, "response", G_CALLBACK(record_response), &response);
    gtk_widget_show(dialog);

    Loading loading = {GTK_PRINT_UNIX_DIALOG(dialog), c->queue};
    if (!wait_for(printer_loaded, &loading, 30)) {
        fail(c, "after 30 s the dialog shows no \"%s\" section for the queue", texts->group);
        gtk_widget_destroy(dialog);
        return;
    }
    work_section(c, dialog, job_log_section(dialog));

    GtkWidget* print = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    if (!print) {
        fail(c, "no Print button");
        gtk_widget_destroy(dialog);
        return;
    }
    gtk_button_clicked(GTK_BUTTON(print));
    if (!wait_for(has_response, &response, 10) || response != GTK_RESPONSE_OK) {
        fail(c, "pressing Print gives the response %d", response);
        gtk_widget_destroy(dialog);
        return;
    }

    GtkPrintUnixDialog* unix_dialog = GTK_PRINT_UNIX_DIALOG(dialog);
    settings = gtk_print_unix_dialog_get_settings(unix_dialog);
    gtk_print_settings_foreach(settings, show_settings, (gpointer)c->title);
    GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(unix_dialog);
    GtkPageSetup* page_setup = gtk_print_unix_dialog_get_page_setup(unix_dialog);
    GtkPrintJob* job = gtk_print_job_new(c->title, printer, settings, page_setup);
    g_object_unref(settings);
    GError* error = NULL;
    Sending sending = {FALSE, NULL};
    if (!gtk_print_job_set_source_file(job, document, &error)) {
        fail(c, "GtkPrintJob refuses %s: %s", document, error->message);
        g_clear_error(&error);
    } else {
        gtk_print_job_send(job, sent, &sending, NULL);
        if (!wait_for(is_sent, &sending, 30))
            fail(c, "the job is not sent after 30 s");
        else if (sending.error)
            fail(c, "sending the job fails: %s", sending.error->message);
        g_clear_error(&sending.error);
    }
    g_object_unref(job);
    gtk_widget_destroy(dialog);
    printf("%s: dialog and job took %.1f s\n", c->title,
           (g_get_monotonic_time() - start) / (double)G_USEC_PER_SEC);
    fflush(stdout);
}

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    GArray* cases = g_array_new(FALSE, FALSE, sizeof(Case));
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--language") == 0 && i + 1 < argc) {
            texts = strcmp(argv[++i], "de") == 0 ? &GERMAN : &ENGLISH;
        } else if (strcmp(argv[i], "--document") == 0 && i + 1 < argc) {
            document = argv[++i];
        } else if (strcmp(argv[i], "--screenshots") == 0 && i + 1 < argc) {
            screenshots = argv[++i];
        } else if (strcmp(argv[i], "--case") == 0 && i + 8 < argc) {
            Case c = {argv[i + 1],
                      argv[i + 2],
                      argv[i + 5],
                      argv[i + 6],
                      argv[i + 7],
                      argv[i + 8],
                      strcmp(argv[i + 3], "yes") == 0,
                      strcmp(argv[i + 4], "4-8") == 0};
            g_array_append_val(cases, c);
            i += 8;
        } else {
            fprintf(stderr, "gtk-print-dialog: unknown or incomplete argument %s\n", argv[i]);
            return 2;
        }
    }
    if (!document || cases->len == 0) {
        fprintf(stderr, "gtk-print-dialog: --document and at least one --case are needed\n");
        return 2;
    }
    for (guint i = 0; i < cases->len; i++) run_case(&g_array_index(cases, Case, i));
    g_array_free(cases, TRUE);
    return failures ? 1 : 0;
}
