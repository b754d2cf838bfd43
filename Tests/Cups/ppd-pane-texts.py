"""Holds a PPD's "Job Log" group to the pane of the dialog extension.

    /usr/bin/python3 ppd-pane-texts.py PLUGIN_RESOURCES PPD

The pane's own data decides what the PPD must offer: the model (by the PPD's
*ModelName) must be one of PluginData.plist, the Document Server job type is
offered exactly when the model has a document server, the password takes 4
digits or 4 to 8 as the model does. Every English and German text of the
group is the pane's: the job types from the strings tables, the option
labels from the nib's labels (without their colons). Prints one line per
fault; the exit status is the number of faults (at most 100).
"""
import plistlib
import re
import sys

resources, ppd_path = sys.argv[1], sys.argv[2]
faults = []


def fault(text):
    faults.append(text)
    print(f"FAIL: {ppd_path}: {text}")


def strings_table(path):
    with open(path, encoding="utf-8") as f:
        return dict(re.findall(r'^"([^"]*)" = "([^"]*)";', f.read(), re.M))


def nib_labels(path):
    """The label texts of the nib's window "Window" by control ID."""
    with open(path, "rb") as f:
        nib = plistlib.load(f)
    controls = nib["Windows"]["Window"]["Controls"]
    return {c["ID"]: c["Text"] for c in controls if c.get("Kind") in ("StaticText", "CheckBox")
            and "Text" in c}


with open(f"{resources}/PluginData.plist", "rb") as f:
    models = {m["ModelName"]: m for m in plistlib.load(f)["Models"]}
german = strings_table(f"{resources}/de.lproj/Localizable.strings")
english_labels = nib_labels(f"{resources}/JobLog.nib")
german_labels = nib_labels(f"{resources}/de.lproj/JobLog.nib")

with open(ppd_path, encoding="utf-8") as f:
    ppd = f.read()

model_name = re.search(r'^\*ModelName: "([^"]*)"', ppd, re.M).group(1)
if model_name not in models:
    fault(f"model {model_name!r} is not in PluginData.plist")
    sys.exit(len(faults))
model = models[model_name]
has_server = model.get("HasDocumentServer") is True
long_passwords = model.get("LongPasswordSupport") is True


def ui_text(option):
    m = re.search(rf'^\*OpenUI \*{re.escape(option)}/([^:]*):', ppd, re.M)
    return m.group(1) if m else None


def de_text(option):
    m = re.search(rf'^\*de\.Translation {re.escape(option)}/([^:]*): ""', ppd, re.M)
    return m.group(1) if m else None


def choices(option):
    """(keyword, English text, German text) of each choice, in order."""
    found = []
    for keyword, text in re.findall(rf'^\*{re.escape(option)} ([^/:]*)/([^:]*):', ppd, re.M):
        m = re.search(rf'^\*de\.{re.escape(option)} {re.escape(keyword)}/([^:]*): ""', ppd, re.M)
        found.append((keyword, text, m.group(1) if m else None))
    return found


def expect(what, wanted, actual):
    if wanted != actual:
        fault(f"{what}: expected {wanted!r}, found {actual!r}")


group = re.search(r'^\*OpenGroup: JobLog/(.*)$', ppd, re.M)
expect("group text", "Job Log", group and group.group(1))
expect("group's German text", german["Job Log"], de_text("JobLog"))

# The popup's items in the pane's order; the keyword is the English text
# without blanks, "Normal" for Normal Print.
job_types = ["Normal Print", "Sample Print", "Locked Print", "Paused Print", "Saved Print",
             "Save Document Print"] + (["Document Server"] if has_server else [])
wanted = [("Normal" if t == "Normal Print" else t.replace(" ", ""), t, german[t])
          for t in job_types]
expect("job type choices (keyword, text, German text)", wanted, choices("com.zelvo.pm.JobType"))

# Option, the nib's label ID, the parameter's type and length range.
password_max = 8 if long_passwords else 4
if long_passwords:
    note, de_note = "4-8 digits", german["4-8 digits"]
else:
    note, de_note = "4 digits", "4 Ziffern"
text_options = [
    ("UserID", 101, "string", 1, 8, "", ""),
    ("Password", 103, "passcode", 4, password_max, f" ({note})", f" ({de_note})"),
    ("UserCode", 105, "string", 1, 8, "", ""),
    ("FileName", 110, "string", 1, 16, "", ""),
]
for name, label_id, kind, low, high, suffix, de_suffix in text_options:
    option = f"com.zelvo.pm.{name}"
    text = english_labels[label_id].rstrip(":") + suffix
    de = german_labels[label_id].rstrip(":") + de_suffix
    expect(f"{option} text", text, ui_text(option))
    expect(f"{option} German text", de, de_text(option))
    expect(f"{option} fixed choice", [("Not-Set", "Not Set", "Nicht gesetzt")], choices(option))
    expect(f"{option} default", "Not-Set",
           (re.search(rf'^\*Default{re.escape(option)}: (.*)$', ppd, re.M) or [None, None])[1])
    params = re.findall(rf'^\*ParamCustom{re.escape(option)} ([^/]*)/[^:]*: (.*)$', ppd, re.M)
    expect(f"{option} custom parameter", [(name, f"1 {kind} {low} {high}")], params)
    expect(f"{option} custom value allowed", 1,
           len(re.findall(rf'^\*Custom{re.escape(option)} True', ppd, re.M)))

flag = "com.zelvo.pm.EnableUserCode..b."
expect(f"{flag} text", english_labels[4], ui_text(flag))
expect(f"{flag} German text", german_labels[4], de_text(flag))
expect(f"{flag} kind", "Boolean",
       (re.search(rf'^\*OpenUI \*{re.escape(flag)}/[^:]*: (.*)$', ppd, re.M) or [None, None])[1])

# No time zone option: no dialog can send the client's zone.
if "com.zelvo.pm.TimeZone" in ppd:
    fault("offers a time zone option")

sys.exit(min(len(faults), 100))
