/* The GTK print dialog as a user works it, for queues of a private cupsd
 * (CUPS_SERVER): for each case it opens GtkPrintUnixDialog on the queue
 * (picking it in the list where the dialog does not), finds the "Job Log"
 * section that GTK builds from the queue's PPD, checks its controls against
 * what the model offers, fills them in as a user does, presses Print and
 * sends the job with GtkPrintJob. On a queue that asks for a secret
 * (auth-info-required) GTK then prompts for it: the program checks the
 * prompt, fills it in and presses OK or Cancel. What the printer receives
 * is checked by the script that runs this program.
 *
 *   gtk-print-dialog --language en|de --document FILE [--screenshots DIR]
 *     [--typed-values kept|dropped] [--login NAME]
 *     --case TITLE QUEUE SERVER DIGITS JOBTYPE USERID PASSWORD USERCODE
 *       [--prompt FIELDS USER PASSWORD BUTTON] [--billing CODE] ...
 *
 * SERVER is yes when the model has a document server, DIGITS "4" or "4-8";
 * JOBTYPE is the English text of the job type to choose ("Normal Print"
 * leaves the section untouched); USERID, PASSWORD and USERCODE are typed
 * ("-" for none; a user code ticks the user code box). TITLE names the job.
 * JOBTYPE "-" is a queue whose PPD has no Job Log group (a driverless one):
 * the dialog must show no such section, nor any field that hides what is
 * typed, as one for a PIN would; the other fields of the case are "-".
 * --billing types CODE into the Job tab's "Billing info" (GTK's own field).
 * With --typed-values dropped the toolkit is one that leaves typed text
 * where it is, unchecked and unfiltered (GTK 4.8: the script knows which).
 *
 * --prompt answers the password prompt of the case before it: FIELDS is the
 * queue's auth-info-required ("password", "username,password"), USER the
 * user name to type ("-" keeps the one GTK fills in, which must be the
 * --login NAME), PASSWORD what to type, BUTTON "OK" or "Cancel". The prompt
 * is GTK's English one.
 *
 * The same source is built for GTK 3 (gtk-print-dialog) and for GTK 4
 * (gtk4-print-dialog); what the two spell differently is in gtk-widgets.h.
 * Every fault is a "FAIL:" line; the exit status is 1 after any.
 */
#include "gtk-widgets.h"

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

/* GTK's own field for a job's billing code (job-billing), in English. */
#define BILLING_LABEL "Billing info:"

/* GTK's password prompt (its print backend for CUPS), in English. */
#define PROMPT_TITLE "Authentication"
#define PROMPT_TEXT "Authentication is required to print document “%s” on printer %s"

/* Each field auth-info-required may name, as the prompt shows it. */
typedef struct {
    const char *name, *label;
    gboolean shows_typing;
} PromptField;

static const PromptField PROMPT_FIELDS[] = {
    {"username", "Username:", TRUE},
    {"password", "Password:", FALSE},
};

typedef struct {
    const char *fields, *user, *password, *button;
} Prompt;

typedef struct {
    const char *title, *queue, *job_type, *user_id, *password, *user_code;
    gboolean server;
    gboolean long_passwords;
    Prompt prompt;       /* fields NULL: no prompt */
    const char* billing; /* NULL: none typed */
} Case;

static gboolean offers_job_log(const Case* c) {
    return strcmp(c->job_type, "-") != 0;
}

static const Texts* texts = &ENGLISH;
static const char* document;
static const char* screenshots;
static const char* login;
static gboolean typed_values_dropped;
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

/* Runs the main loop until done(data) holds or SECONDS pass, handling the
 * events pending at each turn, for 50 ms at most: while GTK's password
 * prompt is open, its print backend keeps an idle source pending, so the
 * events are never all handled. */
static gboolean wait_for(gboolean (*done)(gpointer), gpointer data, double seconds) {
    gint64 deadline = g_get_monotonic_time() + (gint64)(seconds * G_USEC_PER_SEC);
    while (!done(data)) {
        gint64 now = g_get_monotonic_time();
        if (now > deadline) return FALSE;
        if (!g_main_context_pending(NULL)) g_usleep(10000);
        while (g_main_context_pending(NULL) && g_get_monotonic_time() < now + 50000)
            g_main_context_iteration(NULL, FALSE);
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

/* The section GTK made of the Job Log group: the box around its title. */
static GtkWidget* job_log_section(GtkWidget* dialog) {
    GtkWidget* title = find(dialog, GTK_TYPE_LABEL, texts->group);
    return title ? gtk_widget_get_parent(title) : NULL;
}

typedef struct {
    GtkPrintUnixDialog* dialog;
    const char* queue;
    gboolean job_log;       /* the queue's PPD has the Job Log group */
    char* chosen_by_dialog; /* when the user had to pick the queue */
} Loading;

/* The dialog chooses the printer its settings name as the printer is
 * listed; where it does not (GTK 4.8 does so only for the first printer of
 * the list), the user picks the queue in the list. The printer is the
 * dialog's once its details (its PPD's options) have come. */
static gboolean printer_loaded(gpointer data) {
    Loading* loading = data;
    GtkWidget* dialog = GTK_WIDGET(loading->dialog);
    GtkPrinter* chosen = chosen_printer(dialog);
    if ((!chosen || strcmp(gtk_printer_get_name(chosen), loading->queue) != 0) &&
        !loading->chosen_by_dialog && pick_printer(dialog, loading->queue))
        loading->chosen_by_dialog = g_strdup(chosen ? gtk_printer_get_name(chosen) : "no printer");
    GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(loading->dialog);
    return printer && strcmp(gtk_printer_get_name(printer), loading->queue) == 0 &&
           gtk_printer_has_details(printer) && (!loading->job_log || job_log_section(dialog));
}

/* The widget an option's label stands for. */
static GtkWidget* option(const Case* c, GtkWidget* section, const char* label_text) {
    GtkWidget* label = find(section, GTK_TYPE_LABEL, label_text);
    if (!label) {
        fail(c, "no label \"%s\" in the Job Log section", label_text);
        return NULL;
    }
    GtkWidget* widget = gtk_label_get_mnemonic_widget(GTK_LABEL(label));
    if (!widget) fail(c, "the label \"%s\" names no control", label_text);
    return widget;
}

/* The entry of a text option: a drop-down with an entry to type into. */
static GtkEntry* text_option(const Case* c, GtkWidget* section, const char* label_text) {
    GtkWidget* widget = option(c, section, label_text);
    if (!widget) return NULL;
    GtkEntry* entry = option_entry(widget);
    if (!option_choice(widget) || !entry)
        fail(c, "\"%s\" is %s", label_text,
             option_choice(widget) ? "a drop-down without an entry" : "no drop-down");
    return entry;
}

/* Types TEXT into ENTRY as the keyboard does: through the entry's input
 * handlers, which may drop characters. */
static void type_into(const Case* c, GtkEntry* entry, const char* text, const char* what) {
    gtk_widget_grab_focus(GTK_WIDGET(entry));
    gtk_editable_delete_text(GTK_EDITABLE(entry), 0, -1);
    int position = 0;
    gtk_editable_insert_text(GTK_EDITABLE(entry), text, -1, &position);
    if (strcmp(entry_text(entry), text) != 0)
        fail(c, "%s holds \"%s\" after typing \"%s\"", what, entry_text(entry), text);
}

/* Saves WIDGET as TITLE-KIND.png among the screenshots. */
static void take_screenshot(const Case* c, GtkWidget* widget, const char* kind) {
    if (!screenshots) return;
    settle();
    char* path = g_strdup_printf("%s/%s-%s.png", screenshots, c->title, kind);
    GError* error = NULL;
    if (!save_png(widget, path, &error))
        fail(c, "cannot save the screenshot %s: %s", path, error->message);
    g_clear_error(&error);
    g_free(path);
}

/* Shows the notebook page that holds WIDGET, as a user clicks its tab. */
static void show_page_of(GtkWidget* widget) {
    GtkWidget* notebook = gtk_widget_get_ancestor(widget, GTK_TYPE_NOTEBOOK);
    if (!notebook) return;
    for (GtkWidget* child = widget; child && child != notebook;
         child = gtk_widget_get_parent(child)) {
        int page = gtk_notebook_page_num(GTK_NOTEBOOK(notebook), child);
        if (page >= 0) {
            gtk_notebook_set_current_page(GTK_NOTEBOOK(notebook), page);
            return;
        }
    }
}

/* Checks the section's controls for the model, then fills them in. */
static void work_section(const Case* c, GtkWidget* dialog, GtkWidget* section) {
    show_page_of(section);
    settle();

    GtkWidget* job_type_option = option(c, section, texts->job_type);
    GtkWidget* job_type = job_type_option ? option_choice(job_type_option) : NULL;
    if (job_type_option && !job_type) fail(c, "the job type is no drop-down");
    if (job_type_option && option_entry(job_type_option)) fail(c, "the job type takes typed text");
    if (job_type) {
        GString* wanted = g_string_new(NULL);
        for (int i = 0; i < (c->server ? 7 : 6); i++)
            g_string_append_printf(wanted, "%s\n", texts->job_types[i]);
        char* rows = choice_rows(job_type);
        if (strcmp(rows, wanted->str) != 0)
            fail(c, "job types offered:\n%s  wanted:\n%s", rows, wanted->str);
        g_free(rows);
        g_string_free(wanted, TRUE);
    }

    char* password_label = g_strdup_printf("%s (%s):", texts->password,
                                           c->long_passwords ? texts->digits_4_8 : texts->digits_4);
    GtkEntry* user_id = text_option(c, section, texts->user_id);
    GtkEntry* password = text_option(c, section, password_label);
    GtkEntry* user_code = text_option(c, section, texts->user_code);
    text_option(c, section, texts->file_name);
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
    if (job_type && (!job_type_text || !choose(job_type, job_type_text)))
        fail(c, "cannot choose the job type \"%s\"", c->job_type);
    if (user_id && strcmp(c->user_id, "-") != 0) type_into(c, user_id, c->user_id, "the user ID");
    if (password && strcmp(c->password, "-") != 0) {
        /* The entry takes digits only: letters typed among them are dropped,
         * and so is the hidden "Not Set" it holds. A toolkit that does not
         * read what is typed leaves it all there. */
        char* wanted =
            typed_values_dropped ? g_strconcat("1a2b", entry_text(password), NULL) : g_strdup("12");
        int position = 0;
        gtk_editable_insert_text(GTK_EDITABLE(password), "1a2b", -1, &position);
        if (strcmp(entry_text(password), wanted) != 0)
            fail(c, "the password entry holds \"%s\" after typing \"1a2b\", not \"%s\"",
                 entry_text(password), wanted);
        g_free(wanted);
        type_into(c, password, c->password, "the password");
    }
    if (strcmp(c->user_code, "-") != 0) {
        if (use_user_code) click_check(use_user_code);
        if (user_code) type_into(c, user_code, c->user_code, "the user code");
    }
    take_screenshot(c, dialog, "dialog");
    take_screenshot(c, section, "job-log");
}

/* A queue without the Job Log group, once the dialog has its options. */
static void check_no_job_log(const Case* c, GtkWidget* dialog) {
    settle();
    if (job_log_section(dialog)) fail(c, "the dialog shows a \"%s\" section", texts->group);
    GtkEntry* hidden = hidden_entry(dialog);
    if (hidden)
        fail(c, "the dialog has a field that hides what is typed, holding \"%s\"",
             entry_text(hidden));
}

/* Types the case's code into GTK's billing field, on its tab. */
static void type_billing(const Case* c, GtkWidget* dialog) {
    GtkWidget* label = find(dialog, GTK_TYPE_LABEL, BILLING_LABEL);
    GtkWidget* field = label ? gtk_label_get_mnemonic_widget(GTK_LABEL(label)) : NULL;
    GtkWidget* entry = field ? find(field, GTK_TYPE_ENTRY, NULL) : NULL;
    if (!entry) {
        fail(c, "no field \"%s\" in the dialog", BILLING_LABEL);
        return;
    }
    show_page_of(entry);
    type_into(c, GTK_ENTRY(entry), c->billing, "the billing info");
    take_screenshot(c, dialog, "billing");
}

/* The prompt's entry for one field: beside its label. */
static GtkEntry* prompt_entry(const Case* c, GtkWidget* prompt, const PromptField* field) {
    GtkWidget* label = find(prompt, GTK_TYPE_LABEL, field->label);
    GtkWidget* entry = label ? find(gtk_widget_get_parent(label), GTK_TYPE_ENTRY, NULL) : NULL;
    if (!entry) {
        fail(c, "the prompt has no field \"%s\"", field->label);
        return NULL;
    }
    if (gtk_entry_get_visibility(GTK_ENTRY(entry)) != field->shows_typing)
        fail(c, "the prompt's field \"%s\" %s what is typed", field->label,
             field->shows_typing ? "hides" : "shows");
    return GTK_ENTRY(entry);
}

/* Checks the prompt's fields against the queue's auth-info-required and
 * fills them in: the user name GTK fills in is the login name. */
static void fill_prompt(const Case* c, GtkWidget* prompt) {
    char** names = g_strsplit(c->prompt.fields, ",", -1);
    for (size_t i = 0; i < G_N_ELEMENTS(PROMPT_FIELDS); i++) {
        const PromptField* field = &PROMPT_FIELDS[i];
        gboolean asked = g_strv_contains((const char* const*)names, field->name);
        if (!asked) {
            if (find(prompt, GTK_TYPE_LABEL, field->label))
                fail(c, "the prompt asks for \"%s\", which the queue does not", field->label);
            continue;
        }
        GtkEntry* entry = prompt_entry(c, prompt, field);
        if (!entry) continue;
        gboolean is_user = strcmp(field->name, "username") == 0;
        const char* filled = is_user ? login : "";
        if (is_user && !login) fail(c, "--login is needed for a prompt with a user name");
        if (filled && strcmp(entry_text(entry), filled) != 0)
            fail(c, "the prompt's \"%s\" holds \"%s\", not \"%s\"", field->label, entry_text(entry),
                 filled);
        const char* typed = is_user ? c->prompt.user : c->prompt.password;
        if (strcmp(typed, "-") != 0) type_into(c, entry, typed, field->label);
    }
    g_strfreev(names);
}

/* The prompt's button: OK sends the job with what was typed, Cancel
 * sends nothing. */
static void press_prompt_button(const Case* c, GtkWidget* prompt) {
    gboolean ok = strcmp(c->prompt.button, "OK") == 0;
    GtkWidget* button = gtk_dialog_get_widget_for_response(
        GTK_DIALOG(prompt), ok ? GTK_RESPONSE_OK : GTK_RESPONSE_CANCEL);
    const char* label = button ? gtk_button_get_label(GTK_BUTTON(button)) : NULL;
    if (!label || strcmp(label, ok ? "_OK" : "_Cancel") != 0) {
        fail(c, "the prompt's %s button is %s", c->prompt.button, label ? label : "missing");
        return;
    }
    g_signal_emit_by_name(button, "clicked");
}

typedef struct {
    gboolean done;
    GError* error;
    const char* prompt_text;
    GtkWidget* prompt;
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

static gboolean prompted_or_sent(gpointer data) {
    Sending* sending = data;
    sending->prompt = window_holding(GTK_TYPE_LABEL, sending->prompt_text);
    return sending->prompt || sending->done;
}

/* Waits for the prompt GTK shows while it sends the job, checks it, fills
 * it in and presses the case's button. */
static void answer_prompt(const Case* c, Sending* sending) {
    char* text = g_strdup_printf(PROMPT_TEXT, c->title, c->queue);
    sending->prompt_text = text;
    if (!wait_for(prompted_or_sent, sending, 30) || !sending->prompt) {
        char* windows = shown_windows();
        fail(c, "no prompt \"%s\" while the job was sent; windows shown:\n%s", text, windows);
        g_free(windows);
        g_free(text);
        return;
    }
    g_free(text);
    GtkWidget* prompt = sending->prompt;
    const char* title = gtk_window_get_title(GTK_WINDOW(prompt));
    if (!title || strcmp(title, PROMPT_TITLE) != 0)
        fail(c, "the prompt's title is \"%s\", not \"%s\"", title ? title : "", PROMPT_TITLE);
    fill_prompt(c, prompt);
    take_screenshot(c, prompt, "prompt");
    press_prompt_button(c, prompt);
}

static void record_response(GtkDialog* dialog, int response, gpointer data) {
    (void)dialog;
    *(int*)data = response;
}

static gboolean has_response(gpointer data) {
    return *(int*)data != GTK_RESPONSE_NONE;
}

/* What the dialog hands the job: each Job Log setting and the billing code,
 * for the log. */
static void show_settings(const char* key, const char* value, gpointer data) {
    if (g_str_has_prefix(key, "cups-com.zelvo.pm.") || strcmp(key, "cups-job-billing") == 0)
        printf("%s: %s=%s\n", (const char*)data, key + 5, value);
}

/* The job the application makes of what the dialog closed with; NULL
 * after a fault. */
static GtkPrintJob* make_job(const Case* c, GtkPrintUnixDialog* dialog) {
    GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(dialog);
    gtk_print_settings_foreach(settings, show_settings, (gpointer)c->title);
    GtkPrintJob* job =
        gtk_print_job_new(c->title, gtk_print_unix_dialog_get_selected_printer(dialog), settings,
                          gtk_print_unix_dialog_get_page_setup(dialog));
    g_object_unref(settings);
    GError* error = NULL;
    if (!gtk_print_job_set_source_file(job, document, &error)) {
        fail(c, "GtkPrintJob refuses %s: %s", document, error->message);
        g_clear_error(&error);
        g_clear_object(&job);
    }
    return job;
}

/* Sends the job, answering the prompt of a queue that asks for a secret. */
static void send_job(const Case* c, GtkPrintJob* job) {
    Sending sending = {FALSE, NULL, NULL, NULL};
    gtk_print_job_send(job, sent, &sending, NULL);
    if (c->prompt.fields) answer_prompt(c, &sending);
    gboolean done = wait_for(is_sent, &sending, 30);
    if (c->prompt.fields && strcmp(c->prompt.button, "Cancel") == 0) {
        /* Whatever GTK tells the application, the script checks that no job came. */
        printf("%s: after Cancel, GtkPrintJob reports %s\n", c->title,
               !done           ? "nothing within 30 s"
               : sending.error ? sending.error->message
                               : "the job sent, without an error");
    } else if (!done) {
        fail(c, "the job is not sent after 30 s");
    } else if (sending.error) {
        fail(c, "sending the job fails: %s", sending.error->message);
    }
    g_clear_error(&sending.error);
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

    Loading loading = {GTK_PRINT_UNIX_DIALOG(dialog), c->queue, offers_job_log(c), NULL};
    gboolean loaded = wait_for(printer_loaded, &loading, 30);
    if (loading.chosen_by_dialog)
        printf("%s: the dialog chose %s; the user picks %s in the list\n", c->title,
               loading.chosen_by_dialog, c->queue);
    g_free(loading.chosen_by_dialog);
    if (!loaded) {
        if (loading.job_log)
            fail(c, "after 30 s the dialog shows no \"%s\" section for the queue", texts->group);
        else
            fail(c, "after 30 s the dialog still lacks the queue's options");
        close_window(dialog);
        return;
    }
    if (loading.job_log)
        work_section(c, dialog, job_log_section(dialog));
    else
        check_no_job_log(c, dialog);
    if (c->billing) type_billing(c, dialog);

    GtkWidget* print = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    if (!print) {
        fail(c, "no Print button");
        close_window(dialog);
        return;
    }
    g_signal_emit_by_name(print, "clicked");
    GtkPrintJob* job = NULL;
    if (!wait_for(has_response, &response, 10) || response != GTK_RESPONSE_OK)
        fail(c, "pressing Print gives the response %d", response);
    else
        job = make_job(c, GTK_PRINT_UNIX_DIALOG(dialog));
    /* As an application does: the dialog is gone before the job is sent. */
    close_window(dialog);
    if (job) send_job(c, job);
    g_clear_object(&job);
    printf("%s: dialog and job took %.1f s\n", c->title,
           (g_get_monotonic_time() - start) / (double)G_USEC_PER_SEC);
    fflush(stdout);
}

int main(int argc, char** argv) {
    toolkit_init(&argc, &argv);
    GArray* cases = g_array_new(FALSE, FALSE, sizeof(Case));
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--language") == 0 && i + 1 < argc) {
            texts = strcmp(argv[++i], "de") == 0 ? &GERMAN : &ENGLISH;
        } else if (strcmp(argv[i], "--document") == 0 && i + 1 < argc) {
            document = argv[++i];
        } else if (strcmp(argv[i], "--screenshots") == 0 && i + 1 < argc) {
            screenshots = argv[++i];
        } else if (strcmp(argv[i], "--login") == 0 && i + 1 < argc) {
            login = argv[++i];
        } else if (strcmp(argv[i], "--typed-values") == 0 && i + 1 < argc) {
            typed_values_dropped = strcmp(argv[++i], "dropped") == 0;
        } else if (strcmp(argv[i], "--case") == 0 && i + 8 < argc) {
            Case c = {argv[i + 1],
                      argv[i + 2],
                      argv[i + 5],
                      argv[i + 6],
                      argv[i + 7],
                      argv[i + 8],
                      strcmp(argv[i + 3], "yes") == 0,
                      strcmp(argv[i + 4], "4-8") == 0,
                      {NULL, NULL, NULL, NULL},
                      NULL};
            g_array_append_val(cases, c);
            i += 8;
        } else if (strcmp(argv[i], "--prompt") == 0 && i + 4 < argc && cases->len > 0) {
            Prompt prompt = {argv[i + 1], argv[i + 2], argv[i + 3], argv[i + 4]};
            g_array_index(cases, Case, cases->len - 1).prompt = prompt;
            i += 4;
        } else if (strcmp(argv[i], "--billing") == 0 && i + 1 < argc && cases->len > 0) {
            g_array_index(cases, Case, cases->len - 1).billing = argv[++i];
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
