"""How an error message quotes what the caller gave: its repr, cut to about
80 characters, so that a huge argument cannot make a huge message."""

QUOTE_LIMIT = 80


def quoted(value, limit=QUOTE_LIMIT):
    """repr(value), or its first characters and its length when longer than
    limit."""
    text = repr(value)
    if len(text) <= limit:
        return text
    return f"{text[:limit - 3]}... ({len(text)} characters)"
