"""The admin at the CUPS web interface, in headless Chromium: opens a queue's
page, picks "Set Default Options" from its Administration menu, goes to the
"Job Log" tab, sets each given option as a person does and presses that
tab's "Set Default Options" button.

    /usr/bin/python3 web-set-defaults.py BASE-URL QUEUE NAME=VALUE...

VALUE is a choice's keyword, "Custom.TEXT" to choose the custom value and
type TEXT into its field, or True/False for a Boolean's radio buttons.
Prints the choices the tab offers ("offered NAME: KEYWORD ...") and what the
page answered; the exit status is 1 when anything went wrong.
"""
import sys
import tempfile

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import Select, WebDriverWait

base, queue, settings = sys.argv[1], sys.argv[2], sys.argv[3:]


def browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     "--disable-dev-shm-usage", f"--user-data-dir={profile}"):
        options.add_argument(argument)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def set_defaults(driver):
    wait = WebDriverWait(driver, 20)
    driver.get(f"{base}/printers/{queue}")
    # The queue's Administration menu submits its form as soon as a choice is made.
    menu = next(Select(s) for s in driver.find_elements(By.NAME, "OP")
                if "set-printer-options" in [o.get_attribute("value") for o in Select(s).options])
    menu.select_by_value("set-printer-options")
    wait.until(expected_conditions.presence_of_element_located((By.ID, "JobLog")))
    driver.find_element(By.LINK_TEXT, "Job Log").click()
    tab = driver.find_element(By.ID, "JobLog")
    wait.until(lambda d: tab.is_displayed())

    for select in tab.find_elements(By.TAG_NAME, "select"):
        values = [o.get_attribute("value") for o in Select(select).options]
        print(f"offered {select.get_attribute('name')}: {' '.join(values)}")

    for setting in settings:
        name, value = setting.split("=", 1)
        if value in ("True", "False"):
            radio = tab.find_element(
                By.CSS_SELECTOR, f'input[type="RADIO"][name="{name}"][value="{value}"]')
            radio.click()
            continue
        select = Select(tab.find_element(By.ID, f"select-{name}"))
        if value.startswith("Custom."):
            select.select_by_value("Custom")
            field = tab.find_element(By.CSS_SELECTOR, f'input[name^="{name}."]')
            wait.until(lambda d: field.is_displayed())
            field.clear()
            field.send_keys(value[len("Custom."):])
        else:
            select.select_by_value(value)

    tab.find_element(By.CSS_SELECTOR, 'input[type="SUBMIT"]').click()
    wait.until(lambda d: "/admin" in d.current_url and "JobLog" not in d.page_source)
    answer = driver.find_element(By.CLASS_NAME, "cups-body").text
    print(f"answer: {' '.join(answer.split())}")
    return "successfully" in answer


def main():
    with tempfile.TemporaryDirectory(prefix="joblog-chromium.") as profile:
        driver = browser(profile)
        try:
            return 0 if set_defaults(driver) else 1
        except (WebDriverException, StopIteration) as error:
            print(f"FAIL: the web interface: {type(error).__name__}: {error}")
            return 1
        finally:
            driver.quit()


sys.exit(main())
