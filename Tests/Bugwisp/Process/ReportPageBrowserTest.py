#!/usr/bin/python3
"""The report page in a real browser.

Writes an error-parameter file whose report address points at a small HTTP server of this test
on 127.0.0.1, lets the built reporter write the report page (its window is answered with the
Return key), opens the page in headless Chromium, types an e-mail address and a comment, sends
the form, and checks that every field arrives at the server with its exact value: the thirteen
hidden fields, the shown message, the address and the comment, non-ASCII text and line breaks
included.

CTest runs it through cmake/RunInScratch.sh, which gives the reporter, the browser and its
driver a home, settings, data, cache, runtime and temporary folder of the test's own; the
browser's profile goes to the test's scratch folder, which goes at the end.

Usage: ReportPageBrowserTest.py <Bugwisp program>
"""

import http.server
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

SERVER_DEADLINE = 60
PROGRAM_DEADLINE = 60
REPORT_PATH = "/BugReporting/SendEMail.cfm"


class ReportServer:
    """Takes one posted form on 127.0.0.1, then stops; stops anyway at its deadline."""

    def __init__(self):
        self.received = None
        self.done = threading.Event()
        owner = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                length = int(self.headers.get("Content-Length", "0"))
                owner.received = (self.path, self.headers.get("Content-Type", ""), self.rfile.read(length))
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.end_headers()
                self.wfile.write(b"<html><body>received</body></html>")
                owner.done.set()

            def do_GET(self):
                self.send_error(404)

            def log_message(self, *args):
                pass

        self.server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
        self.server.timeout = 0.2
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        deadline = time.monotonic() + SERVER_DEADLINE
        while not self.done.is_set() and time.monotonic() < deadline:
            self.server.handle_request()
        self.server.server_close()
        self.done.set()


def language_texts(path):
    """Table 0 of a language text file, each text with "%n" turned into CR LF."""
    with open(path, "rb") as f:
        data = f.read()
    if struct.unpack_from("<h", data, 2)[0] != 3:
        raise ValueError("language file of wrong version")
    if struct.unpack_from("<h", data, 44)[0] <= 0:
        return []
    offset = struct.unpack_from("<I", data, 46)[0]
    count = struct.unpack_from("<h", data, offset)[0]
    texts, position = [], offset + 2
    for _ in range(max(count, 0)):
        end = data.index(b"\0", position)
        texts.append(data[position:end].replace(b"%n", b"\r\n").decode("utf-8"))
        position = end + 1
    return texts


def xml_attribute(value):
    return value.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def write_params(path, fields):
    """The error-parameter file as the tool writes it: CR LF line ends, CDATA texts."""
    errinfo = " ".join('%s="%s"' % (name, xml_attribute(fields[name]))
                       for name in ("CompanyName", "ProgramName", "BuildDate", "Email", "Language", "ReportURL"))
    sysinfo = " ".join('%s="%s"' % (name, xml_attribute(fields[name]))
                       for name in ("OS", "OSVer", "OSLanguage", "MemStatusBefore", "MemStatusAfter"))
    lines = [
        "<?xml version='1.0' encoding='UTF-8'?>",
        '<Bugwisp Version="1.03">',
        "  <ErrInfo %s>" % errinfo,
        "    <Trace>",
        "      <![CDATA[" + fields["Trace"] + "]]>",
        "    </Trace>",
        "    <Message>",
        "      <![CDATA[" + fields["Message"] + "]]>",
        "    </Message>",
        "  </ErrInfo>",
        "  <SysInfo %s/>" % sysinfo,
        "</Bugwisp>",
    ]
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("utf-8"))


def main():
    program = sys.argv[1]
    texts = language_texts(os.path.join(os.path.dirname(program), "Bugwispeng.btx"))
    server = ReportServer()
    scratch = tempfile.mkdtemp(prefix="bugwisp-")
    driver = None
    try:
        fields = {
            "Trace": "main(Main.cpp@10)\n  Open(\"Datei \u00fc\" & <x>)\n    Exit Open\n",
            "Message": "Error: Die Datei \u201eB\u00fccher.vtrf\u201c ist <besch\u00e4digt> & 'leer'.\n"
                       "Exception name: FileUtils::EFileError\n\u65e5\u672c\u8a9e \u20ac\n",
            "CompanyName": "Vorlain",
            "ProgramName": "Vorlain Translation Tool v1.04 <\u00df> & \"beta\"",
            "BuildDate": "2007-10-19",
            "Email": "bugs@example.org",
            "Language": "",
            "ReportURL": "http://127.0.0.1:%d%s" % (server.port, REPORT_PATH),
            "OS": "Unknown (ID=0) Linux 6.1.0 \u00e9t\u00e9",
            "OSVer": "6.1 build 0",
            "OSLanguage": "1031",
            "MemStatusBefore": "Total Physical=1, Total=2, Available=3",
            "MemStatusAfter": "",
        }
        folder = os.path.join(scratch, "data", "Vorlain", "Bugwisp")
        os.makedirs(folder)
        write_params(os.path.join(folder, "Bugwisp.msg"), fields)
        log = os.path.join(scratch, "ui.log")
        environment = dict(os.environ, XDG_DATA_HOME=os.path.join(scratch, "data"), QT_QPA_PLATFORM="offscreen",
                           VORLAIN_TEST_UI_LOG=log, VORLAIN_TEST_UI_KEYS="Return")
        result = subprocess.run([program], env=environment, timeout=PROGRAM_DEADLINE)
        if result.returncode != 0:
            return fail("the reporter ended with exit code %d" % result.returncode)
        with open(log, encoding="utf-8") as f:
            records = [line.rstrip("\n").split("\t") for line in f]
        if len(records) != 1 or records[0][0] != "url" or not records[0][1].startswith("file:///"):
            return fail("the reporter did not open one page: %r" % records)

        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                         "--user-data-dir=" + os.path.join(scratch, "profile")):
            options.add_argument(argument)
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        driver.set_page_load_timeout(SERVER_DEADLINE)
        driver.get(records[0][1])
        title = texts[7].replace("%s", fields["ProgramName"], 1)
        if driver.title != title:
            return fail("the page's title is %r, not %r" % (driver.title, title))
        email = "t\u00e9ster@example.org"
        comment = "Beim Speichern \u201eB\u00fccher\u201c \u2013 abgest\u00fcrzt.\nZweite Zeile: \u4e2d\u6587 \u20ac <&>"
        driver.find_element(By.NAME, "UserEmail").send_keys(email)
        driver.find_element(By.NAME, "Comment").send_keys(comment)
        driver.find_element(By.CSS_SELECTOR, "input[type=submit]").click()
        server.done.wait(SERVER_DEADLINE)
        if server.received is None:
            return fail("no report arrived at the server")
        path, content_type, body = server.received
        if path != REPORT_PATH or content_type != "application/x-www-form-urlencoded":
            return fail("the report arrived at %r as %r" % (path, content_type))
        arrived = urllib.parse.parse_qs(body.decode("ascii"), keep_blank_values=True, strict_parsing=True,
                                        encoding="utf-8", errors="strict")

        # Browsers send every line break of a form value as CR LF; the reporter already read
        # the two CDATA texts with CR LF.
        def crlf(text):
            return text.replace("\r\n", "\n").replace("\n", "\r\n")

        expected = {name: fields[name] for name in ("ProgramName", "BuildDate", "Email", "Language", "OS", "OSVer",
                                                      "OSLanguage", "MemStatusBefore")}
        expected.update({
            "Trace": crlf(fields["Trace"]),
            "Message": crlf(fields["Message"]),
            "Subject": texts[6].replace("%s", fields["ProgramName"], 1),
            "SubmitFinishedMsg": texts[11],
            "ShownMessage": crlf(fields["Message"]),
            "UserEmail": email,
            "Comment": crlf(comment),
        })
        problems = []
        memory = arrived.pop("MemStatusAfter", [""])
        if len(memory) != 1 or not re.fullmatch(r"Total Physical=\d+, Total=\d+, Available=\d+", memory[0]):
            problems.append("MemStatusAfter: %r" % memory)
        for name in sorted(set(expected) | set(arrived)):
            if arrived.get(name) != [expected.get(name)]:
                problems.append("%s: arrived %r, expected %r" % (name, arrived.get(name), expected.get(name)))
        if problems:
            return fail("\n".join(problems))
        print("all %d fields arrived with their exact values" % (len(arrived) + 1))
        return 0
    finally:
        if driver is not None:
            driver.quit()
        server.done.set()
        server.thread.join(SERVER_DEADLINE)
        shutil.rmtree(scratch, ignore_errors=True)


def fail(message):
    print("FAILED: " + message, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
