#!/usr/bin/python3
"""Acts in a running LibreOffice as its user would, through its pipe.

  office_user.py <pipe name> type <text>
      opens a new text document in a window of its own and types the text
      into it, leaving it unsaved;
  office_user.py <pipe name> start <program> <argument>
      the office starts the program, as it does for a hyperlink.

Connects to the office listening on the pipe (waiting up to 30 s for it) and
exits with 0 once done.
"""
import faulthandler
import os
import sys
import time
import traceback

import uno


def connect(pipe):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.monotonic() + 30
    while True:
        try:
            return resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except Exception:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.1)


def main():
    pipe, action = sys.argv[1], sys.argv[2]
    context = connect(pipe)
    services = context.ServiceManager
    if action == "type":
        desktop = services.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        document = desktop.loadComponentFromURL("private:factory/swriter", "_blank", 0, ())
        document.getText().setString(sys.argv[3])
    elif action == "start":
        shell = services.createInstanceWithContext("com.sun.star.system.SystemShellExecute", context)
        shell.execute(sys.argv[3], sys.argv[4], 0)
    else:
        sys.exit("unknown action " + action)


if __name__ == "__main__":
    faulthandler.enable()
    code = 0
    try:
        main()
    except BaseException:
        traceback.print_exc()
        code = 1
    sys.stdout.flush()
    sys.stderr.flush()
    # The interpreter's own ending may tear the bridge down while its
    # threads still run, and crash now and then: the work is done, so leave
    # at once.
    os._exit(code)
