"""The AT-SPI nodes of a program's windows, found as a screen reader finds them; shared by the
end-to-end tools that read the tree."""
import pyatspi


def applications(pid):
    """The program's application nodes (one per connection to the accessibility bus)."""
    return [application for application in pyatspi.Registry.getDesktop(0)
            if application is not None and application.get_process_id() == pid]


def windows(pid, name):
    """The program's windows of that name, shown or not."""
    found = []
    for application in applications(pid):
        for i in range(application.childCount):
            child = application.getChildAtIndex(i)
            if child is not None and child.name == name:
                found.append(child)
    return found
